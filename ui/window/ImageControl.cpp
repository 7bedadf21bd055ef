// SPDX-License-Identifier: MIT
#include "ui/window/ImageControl.h"

#include "ui/window/Artwork.h"

#include <QPainter>

namespace quarnel::ui {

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
    render_.invalidate();
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (render_.needsDrawing(devicePixelRatioF())) {
        render_.draw(picture_.Graphic(), pictureRect(), size(), devicePixelRatioF());
    }
    if (!render_.image().isNull()) {
        QPainter painter(this);
        painter.drawImage(render_.drawnAt().topLeft(), render_.image());
    }
}

void TImage::resizeEvent(QResizeEvent*) {
    // Qt repeats the size to a widget painted before it is shown.
    if (size() != render_.drawnFor()) {
        invalidate();
    }
}

} // namespace quarnel::ui
