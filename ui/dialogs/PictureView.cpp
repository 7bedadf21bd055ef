// SPDX-License-Identifier: MIT
#include "ui/dialogs/PictureView.h"

#include <QMouseEvent>
#include <QPainter>

namespace quarnel::ui {

TPictureView::TPictureView(QWidget* parent) : QWidget(parent) {
    // Drawn when next painted: whoever loads a picture reads its size before anything draws it.
    picture_.SetOnChange([this] {
        render_.invalidate();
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
    return rendered().isNull() ? text_ : QString();
}

void TPictureView::paintEvent(QPaintEvent*) {
    if (render_.needsDrawing(devicePixelRatioF())) {
        const QRect area = contentsRect();
        const QRect placed =
            quarnel::ui::PlacePicture(area.size(), {picture_.Width(), picture_.Height()}, true,
                                      true, true)
                .translated(area.topLeft());
        invalid_ = false;
        try {
            render_.draw(picture_.Graphic(), placed, size(), devicePixelRatioF());
        } catch (...) {
            // A picture that cannot be drawn is only a preview's loss.
            invalid_ = true;
        }
    }
    QPainter painter(this);
    if (!rendered().isNull()) {
        painter.drawImage(render_.drawnAt().topLeft(), rendered());
    } else {
        painter.drawText(contentsRect(), Qt::AlignCenter, shownText());
    }
}

void TPictureView::resizeEvent(QResizeEvent*) {
    // Qt repeats the size to a widget painted before it is shown.
    if (size() != render_.drawnFor()) {
        render_.invalidate();
    }
}

void TPictureView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
}

} // namespace quarnel::ui
