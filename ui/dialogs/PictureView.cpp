// SPDX-License-Identifier: MIT
#include "ui/controls/dialogs/PictureView.h"

#include "ui/controls/window/ImageControl.h"
#include "ui/controls/window/QtCanvas.h"

#include <QMouseEvent>
#include <QPainter>

TPictureView::TPictureView(QWidget* parent) : QWidget(parent) {
    // Drawn when next painted: whoever loads a picture reads its size before anything draws it.
    picture_.SetOnChange([this] {
        stale_ = true;
        update();
    });
}

void TPictureView::setText(const QString& text) {
    text_ = text;
    update();
}

QString TPictureView::shownText() const {
    if (invalid_) {
        return QStringLiteral("Invalid image");
    }
    return rendered_.isNull() ? text_ : QString();
}

void TPictureView::render() {
    stale_ = false;
    renderedFor_ = size();
    renderedRatio_ = devicePixelRatioF();
    invalid_ = false;
    rendered_ = QImage();
    const QRect area = contentsRect();
    pictureRect_ =
        PlacePicture(area.size(), {picture_.Width(), picture_.Height()}, true, true, true)
            .translated(area.topLeft());
    quarnel::TGraphic* graphic = picture_.Graphic();
    if (graphic != nullptr && !graphic->Empty() && !pictureRect_.isEmpty()) {
        // In the screen's own pixels.
        QImage image = DeviceImage(pictureRect_.size(), renderedRatio_);
        try {
            QPainter painter(&image);
            QtCanvas canvas(painter);
            graphic->Draw(canvas, {0, 0, pictureRect_.width(), pictureRect_.height()});
            rendered_ = image;
        } catch (...) {
            // A picture that cannot be drawn is only a preview's loss.
            invalid_ = true;
        }
    }
}

void TPictureView::paintEvent(QPaintEvent*) {
    if (stale_ || devicePixelRatioF() != renderedRatio_) {
        render();
    }
    QPainter painter(this);
    if (!rendered_.isNull()) {
        painter.drawImage(pictureRect_.topLeft(), rendered_);
    } else {
        painter.drawText(contentsRect(), Qt::AlignCenter, shownText());
    }
}

void TPictureView::resizeEvent(QResizeEvent*) {
    // Qt repeats the size to a widget painted before it is shown.
    if (size() != renderedFor_) {
        stale_ = true;
    }
}

void TPictureView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
}
