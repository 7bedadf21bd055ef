// SPDX-License-Identifier: MIT
#include "ui/window/ToolBar.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace quarnel::ui {

TToolBar::TToolBar(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
}

bool TToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Move: // scrolled
        case QEvent::Resize:
            align();
            break;
        case QEvent::ChildAdded: // a control that passes beneath
            raise();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TToolBar::align() {
    // A parent scrolled up or left lies partly before its own parent's top left corner.
    const QPoint parent = parentWidget()->pos();
    move(std::max(0, -parent.x()), std::max(0, -parent.y()));
    resize(parentWidget()->width(), height());
}

void TToolBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 1, width() - 1, 1);
}

} // namespace quarnel::ui
