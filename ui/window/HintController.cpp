// SPDX-License-Identifier: MIT
#include "ui/window/HintController.h"

#include <QCursor>
#include <QEvent>
#include <QToolTip>

namespace quarnel::ui {

THintController::THintController(QObject* parent) : QObject(parent) {
    showTimer_.setSingleShot(true);
    showTimer_.setInterval(kShowDelayMs);
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kHideAfterMs);
    connect(&showTimer_, &QTimer::timeout, this, &THintController::showHint);
    connect(&hideTimer_, &QTimer::timeout, this, &QToolTip::hideText);
}

void THintController::watch(QWidget* widget) {
    widget->installEventFilter(this);
}

bool THintController::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        hovered_ = qobject_cast<QWidget*>(watched);
        hideTimer_.stop();
        showTimer_.start();
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        if (watched == hovered_) {
            hideHint();
        }
        break;
    case QEvent::ToolTip:
        return true; // the timing is ours
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void THintController::showHint() {
    if (hovered_ == nullptr || hovered_->toolTip().isEmpty()) {
        return;
    }
    // Below the pointer, as the system shows hints; gone when the pointer leaves the widget.
    QToolTip::showText(QCursor::pos() + QPoint(0, 20), hovered_->toolTip(), hovered_,
                       hovered_->rect());
    hideTimer_.start();
}

void THintController::hideHint() {
    showTimer_.stop();
    hideTimer_.stop();
    hovered_ = nullptr;
    QToolTip::hideText();
}

} // namespace quarnel::ui
