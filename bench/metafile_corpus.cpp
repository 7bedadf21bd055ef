// SPDX-License-Identifier: MIT
// One metafile of a corpus against LibreOffice's render of it. LibreOffice draws a metafile on an
// A4 page: at its own size, or shrunk to fit the page keeping its proportions, and centred. The
// picture's place on that page is cut from the reference, the metafile is drawn through the
// picture loader on the window's canvas at that size, and the two are compared after a blur, as
// fonts differ between renderers.
// usage: metafile_corpus FILE REFERENCE.png [OUT_DIR]
// prints one line: file, status, time (ms), peak memory (MiB), far share, mean difference, size.
#include "imaging/Exceptions.h"
#include "pictures/picture/Picture.h"
#include "tests/support/RenderComparison.h"
#include "ui/render/QtCanvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using quarnel::test::CompareRenders;
using quarnel::test::RenderDifference;

double PeakMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Where LibreOffice puts a picture of this size on its page, in pixels with their fractions: a
// picture too large for the page within margins of a centimetre is shrunk to fit them.
QRectF PlaceOnPage(QSize picture, QSize page) {
    constexpr double kMargin = 96 / 2.54;
    const QSizeF room(page.width() - 2 * kMargin, page.height() - 2 * kMargin);
    QSizeF size(picture);
    if (size.width() > room.width() || size.height() > room.height()) {
        size = size.scaled(room, Qt::KeepAspectRatio);
    }
    return {QPointF((page.width() - size.width()) / 2, (page.height() - size.height()) / 2), size};
}

// The smallest rectangle holding every pixel that is not nearly white.
QRect Ink(const QImage& image) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (std::min({qRed(row[x]), qGreen(row[x]), qBlue(row[x])}) < 240) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

QImage DrawOnPage(quarnel::TGraphic& graphic, QSize page, QRectF place) {
    const QRect whole(place.topLeft().toPoint(), place.size().toSize());
    QImage drawn(page, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    // The canvas draws into whole pixels; the painter moves them by LibreOffice's fraction.
    QPainter painter(&drawn);
    painter.translate(place.topLeft() - QPointF(whole.topLeft()));
    quarnel::ui::QtCanvas canvas(painter);
    graphic.Draw(canvas, {whole.left(), whole.top(), whole.right() + 1, whole.bottom() + 1});
    return drawn;
}

QImage OnWhite(const QImage& image) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: metafile_corpus FILE REFERENCE.png [OUT_DIR]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const char* file = argv[1];
    const QImage reference = OnWhite(QImage(QString::fromLocal8Bit(argv[2])));

    QElapsedTimer timer;
    timer.start();
    quarnel::TPicture picture;
    try {
        picture.LoadFromFile(file);
    } catch (const quarnel::Exception& error) {
        std::printf("%s\trefused\t%.1f\t%.1f\t\t\t%s\n", file, timer.nsecsElapsed() / 1e6,
                    PeakMebibytes(), error.what());
        return 0;
    }
    const QSize natural(picture.Graphic()->Width(), picture.Graphic()->Height());
    const QSize page = reference.isNull() ? natural.boundedTo({4000, 4000}) : reference.size();
    const QRectF place = PlaceOnPage(natural, page);
    QImage drawn = DrawOnPage(*picture.Graphic(), page, place);
    const double milliseconds = timer.nsecsElapsed() / 1e6;
    const double peak = PeakMebibytes();
    if (reference.isNull()) {
        std::printf("%s\tno-reference\t%.1f\t%.1f\t\t\t%dx%d\n", file, milliseconds, peak,
                    natural.width(), natural.height());
        return 0;
    }
    // The picture with a margin for its blur and for lines on its edges.
    const QRect onPage(QPoint(0, 0), page);
    QRect compared = place.toAlignedRect().adjusted(-3, -3, 3, 3).intersected(onPage);
    RenderDifference difference = CompareRenders(drawn.copy(compared), reference.copy(compared));
    // LibreOffice sizes some pictures otherwise (a Windows metafile by its records' extent
    // rather than its placeable header): where what it drew lies elsewhere than what we drew,
    // ours is drawn again moved and scaled so that the two extents meet, and compared there too.
    const QRect ours = Ink(drawn);
    const QRect theirs = Ink(reference);
    const char* placing = "page";
    if (!ours.isEmpty() && !theirs.isEmpty() && ours != theirs) {
        const double scaleX = double(theirs.width()) / ours.width();
        const double scaleY = double(theirs.height()) / ours.height();
        const QRectF moved(theirs.left() - (ours.left() - place.left()) * scaleX,
                           theirs.top() - (ours.top() - place.top()) * scaleY,
                           place.width() * scaleX, place.height() * scaleY);
        const QImage redrawn = DrawOnPage(*picture.Graphic(), page, moved);
        const QRect region = (moved.toAlignedRect() | theirs).adjusted(-3, -3, 3, 3) & onPage;
        const RenderDifference aligned =
            CompareRenders(redrawn.copy(region), reference.copy(region));
        if (aligned.FarShare < difference.FarShare) {
            difference = aligned;
            drawn = redrawn;
            compared = region;
            placing = "extent";
        }
    }
    std::printf("%s\tdrawn\t%.1f\t%.1f\t%.4f\t%.2f\t%dx%d %s\n", file, milliseconds, peak,
                difference.FarShare, difference.Mean, natural.width(), natural.height(), placing);
    if (argc > 3) {
        const QString name = QString(argv[3]) + "/" + QFileInfo(file).fileName();
        drawn.copy(compared).save(name + ".ours.png");
        reference.copy(compared).save(name + ".libreoffice.png");
    }
}
