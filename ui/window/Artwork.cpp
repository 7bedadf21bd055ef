// SPDX-License-Identifier: MIT
#include "ui/window/Artwork.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "ui/render/QtCanvas.h"

#include <QFile>
#include <QPixmap>

namespace quarnel::ui {

std::unique_ptr<quarnel::TBitmap> LoadResourceBitmap(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw quarnel::OpenError(path.toStdString());
    }
    const QByteArray bytes = file.readAll();
    quarnel::TMemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    auto bitmap = std::make_unique<quarnel::TBitmap>();
    bitmap->LoadFromStream(stream);
    return bitmap;
}

QIcon ApplicationIcon() {
    QIcon icon(QPixmap::fromImage(BitmapToImage(*LoadResourceBitmap(":/resources/icon.bmp"))));
    // The sizes desktops show a window's icon at: each is sent to the display for every window.
    // The theme icons installed with the program hold the larger ones.
    for (const int size : {16, 24, 48}) {
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

QImage TransparentGlyph(const quarnel::TBitmap& bitmap) {
    QImage glyph = BitmapToImage(bitmap).convertToFormat(QImage::Format_ARGB32);
    if (glyph.isNull()) {
        return glyph;
    }
    const QRgb key = glyph.pixel(0, glyph.height() - 1);
    for (int y = 0; y < glyph.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x) {
            if (row[x] == key) {
                row[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return glyph;
}

} // namespace quarnel::ui
