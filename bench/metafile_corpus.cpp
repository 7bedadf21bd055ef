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

constexpr int kBlurRadius = 2;
// Blurred colours further apart than this in some channel make a pixel differ.
constexpr int kFar = 48;

double PeakMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// A box blur, each channel alone, through running sums along rows and then columns.
QImage Blurred(const QImage& source) {
    const int w = source.width();
    const int h = source.height();
    std::vector<int> channels(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            int* sum = &channels[(static_cast<std::size_t>(y) * w + x) * 3];
            sum[0] = qRed(row[x]);
            sum[1] = qGreen(row[x]);
            sum[2] = qBlue(row[x]);
        }
    }
    auto blurLine = [&](int count, auto at) {
        std::vector<int> line(static_cast<std::size_t>(count) * 3);
        for (int i = 0; i < count; ++i) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int d = -kBlurRadius; d <= kBlurRadius; ++d) {
                    sum += at(std::clamp(i + d, 0, count - 1))[c];
                }
                line[i * 3 + c] = sum / (2 * kBlurRadius + 1);
            }
        }
        for (int i = 0; i < count; ++i) {
            std::copy_n(&line[i * 3], 3, at(i));
        }
    };
    for (int y = 0; y < h; ++y) {
        blurLine(w, [&](int x) { return &channels[(static_cast<std::size_t>(y) * w + x) * 3]; });
    }
    for (int x = 0; x < w; ++x) {
        blurLine(h, [&](int y) { return &channels[(static_cast<std::size_t>(y) * w + x) * 3]; });
    }
    QImage out(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int* c = &channels[(static_cast<std::size_t>(y) * w + x) * 3];
            row[x] = qRgb(c[0], c[1], c[2]);
        }
    }
    return out;
}

struct Difference {
    double FarShare = 0;
    double Mean = 0;
};

Difference Compare(const QImage& drawn, const QImage& reference) {
    const QImage a = Blurred(drawn);
    const QImage b = Blurred(reference);
    double total = 0;
    long far = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d[3] = {std::abs(qRed(p[x]) - qRed(q[x])),
                              std::abs(qGreen(p[x]) - qGreen(q[x])),
                              std::abs(qBlue(p[x]) - qBlue(q[x]))};
            total += d[0] + d[1] + d[2];
            far += std::max({d[0], d[1], d[2]}) > kFar ? 1 : 0;
        }
    }
    const double pixels = static_cast<double>(a.width()) * a.height();
    return {far / pixels, total / (3 * pixels)};
}

// Where LibreOffice puts a picture of this size on its page, in pixels with their fractions.
QRectF PlaceOnPage(QSize picture, QSize page) {
    QSizeF size(picture);
    if (size.width() > page.width() || size.height() > page.height()) {
        size = size.scaled(QSizeF(page), Qt::KeepAspectRatio);
    }
    return {QPointF((page.width() - size.width()) / 2, (page.height() - size.height()) / 2), size};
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
    const QRect whole(place.topLeft().toPoint(), place.size().toSize());
    QImage drawn(page, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        // The canvas draws into whole pixels; the painter moves them by LibreOffice's fraction.
        QPainter painter(&drawn);
        painter.translate(place.topLeft() - QPointF(whole.topLeft()));
        quarnel::ui::QtCanvas canvas(painter);
        picture.Graphic()->Draw(canvas,
                                {whole.left(), whole.top(), whole.right() + 1, whole.bottom() + 1});
    }
    const double milliseconds = timer.nsecsElapsed() / 1e6;
    const double peak = PeakMebibytes();
    if (reference.isNull()) {
        std::printf("%s\tno-reference\t%.1f\t%.1f\t\t\t%dx%d\n", file, milliseconds, peak,
                    natural.width(), natural.height());
        return 0;
    }
    // The picture with a margin for its blur, and for lines on its edges.
    const QRect compared = whole.adjusted(-3, -3, 3, 3).intersected(QRect(QPoint(0, 0), page));
    const QImage ours = drawn.copy(compared);
    const QImage cut = reference.copy(compared);
    const Difference difference = Compare(ours, cut);
    std::printf("%s\tdrawn\t%.1f\t%.1f\t%.4f\t%.2f\t%dx%d\n", file, milliseconds, peak,
                difference.FarShare, difference.Mean, natural.width(), natural.height());
    if (argc > 3) {
        const QString name = QString(argv[3]) + "/" + QFileInfo(file).fileName();
        ours.save(name + ".ours.png");
        cut.save(name + ".libreoffice.png");
    }
}
