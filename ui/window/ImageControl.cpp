// SPDX-License-Identifier: MIT
#include "ui/controls/window/ImageControl.h"

#include "ui/controls/window/Artwork.h"
#include "ui/controls/window/QtCanvas.h"

#include <QPainter>

#include <cmath>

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

TImage::TImage(QWidget* parent) : QWidget(parent) {
    // Drawn at the next paint, never from inside the notification: drawing may change the
    // picture again (a JPEG image decodes on its first drawing and signals its palette).
    picture_.SetOnChange([this] { invalidate(); });
}

void TImage::setCenter(bool center) {
    center_ = center;
    invalidate();
}

void TImage::setProportional(bool proportional) {
    proportional_ = proportional;
    invalidate();
}

void TImage::setStretch(bool stretch) {
    stretch_ = stretch;
    invalidate();
}

void TImage::setStoredPicture(const QString& resource) {
    storedPicture_ = resource;
    picture_.SetGraphic(LoadResourceBitmap(resource));
}

QRect TImage::pictureRect() const {
    const QSize pictureSize(picture_.Width(), picture_.Height());
    return PlacePicture(size(), pictureSize, center_, proportional_, stretch_);
}

void TImage::invalidate() {
    stale_ = true;
    update();
}

void TImage::renderPicture() {
    // A change signalled while drawing marks the picture stale again, for the next paint.
    stale_ = false;
    renderedFor_ = size();
    renderedRatio_ = devicePixelRatioF();
    rendered_ = QImage();
    const QRect placed = pictureRect();
    renderedAt_ = placed.intersected(rect());
    quarnel::TGraphic* graphic = picture_.Graphic();
    if (graphic == nullptr || graphic->Empty() || renderedAt_.isEmpty()) {
        return;
    }
    // Reduced here once, so that painting only copies the result; only the visible part, in the
    // screen's own pixels.
    QImage image = DeviceImage(renderedAt_.size(), renderedRatio_);
    {
        QPainter painter(&image);
        painter.translate(placed.topLeft() - renderedAt_.topLeft());
        QtCanvas canvas(painter);
        graphic->Draw(canvas, {0, 0, placed.width(), placed.height()});
    }
    rendered_ = image;
}

void TImage::paintEvent(QPaintEvent*) {
    if (stale_ || devicePixelRatioF() != renderedRatio_) {
        renderPicture();
    }
    if (!rendered_.isNull()) {
        QPainter painter(this);
        painter.drawImage(renderedAt_.topLeft(), rendered_);
    }
}

void TImage::resizeEvent(QResizeEvent*) {
    // Qt repeats the size to a widget painted before it is shown.
    if (size() != renderedFor_) {
        invalidate();
    }
}
