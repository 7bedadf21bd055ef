// SPDX-License-Identifier: MIT
// Shows a widget's hint (its tool tip) after the pointer rests on it for a while, and hides it
// again after a fixed time.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quarnel::ui {

class THintController : public QObject {
    Q_OBJECT

public:
    static constexpr int kShowDelayMs = 500;
    static constexpr int kHideAfterMs = 2500;

    explicit THintController(QObject* parent = nullptr);

    // The widget's hints are shown by this controller from now on, not by Qt's own timing.
    void watch(QWidget* widget);

    // The timers, for whoever needs to drive them.
    QTimer& showTimer() { return showTimer_; }
    QTimer& hideTimer() { return hideTimer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHint();
    void hideHint();

    QTimer showTimer_;
    QTimer hideTimer_;
    QPointer<QWidget> hovered_;
};

} // namespace quarnel::ui
