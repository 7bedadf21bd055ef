// SPDX-License-Identifier: MIT
#include "ui/render/PictureRender.h"

#include "ui/render/QtCanvas.h"

#include <QPainter>

#include <cmath>

namespace quarnel::ui {

namespace {

int Trunc(long double value) {
    return static_cast<int>(std::trunc(value));
}

// The ratio is taken in extended precision and stored as a double; each product or quotient with
// it is again extended. This decides the last pixel (1000 x 300 gives 59 rows, not 60).
QSize FitKeepingRatio(QSize area, QSize picture) {
    const int cw = area.width();
    const int ch = area.height();
    const double r = static_cast<double>(static_cast<long double>(picture.width()) /
                                         static_cast<long double>(picture.height()));
    const long double ratio = r;
    int w = 0;
    int h = 0;
    if (picture.width() > picture.height()) {
        w = cw;
        h = Trunc(cw / ratio);
        if (h > ch) {
            h = ch;
            w = Trunc(ch * ratio);
        }
    } else {
        h = ch;
        w = Trunc(ch * ratio);
        if (w > cw) {
            w = cw;
            h = Trunc(cw / ratio);
        }
    }
    return {w, h};
}

} // namespace

QRect PlacePicture(QSize area, QSize picture, bool center, bool proportional, bool stretch) {
    QSize size = picture;
    const bool larger = picture.width() > area.width() || picture.height() > area.height();
    if (stretch && !proportional) {
        size = area;
    } else if (proportional && (larger || stretch)) {
        const bool hasArea = picture.width() > 0 && picture.height() > 0;
        if (hasArea) {
            size = FitKeepingRatio(area, picture);
        } else if (larger) {
            size = area;
        }
    }
    QPoint origin(0, 0);
    if (center) {
        origin = QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    }
    return {origin, size};
}

QImage DeviceImage(QSize logical, qreal ratio) {
    QImage image((QSizeF(logical) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

void PictureRender::draw(TGraphic* graphic, QRect placed, QSize widget, qreal ratio) {
    stale_ = false;
    drawnFor_ = widget;
    ratio_ = ratio;
    image_ = QImage();
    placed_ = placed;
    drawnAt_ = placed.intersected(QRect(QPoint(0, 0), widget));
    if (graphic == nullptr || graphic->Empty() || drawnAt_.isEmpty()) {
        return;
    }
    // Reduced here once, so that painting only copies the result.
    QImage image = DeviceImage(drawnAt_.size(), ratio);
    {
        QPainter painter(&image);
        painter.translate(placed.topLeft() - drawnAt_.topLeft());
        QtCanvas canvas(painter);
        graphic->Draw(canvas, {0, 0, placed.width(), placed.height()});
    }
    image_ = image;
}

} // namespace quarnel::ui
