// SPDX-License-Identifier: MIT
// Hints show after the pointer rests 500 ms on a button and hide 2500 ms later; the timers are
// driven by the test.
#include "ui/window/HintController.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMetaObject>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace quarnel::ui;

namespace {

// Qt's tip fades out on its own short timer once told to hide.
bool HintHides() {
    return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
}

void Fire(QTimer& timer) {
    ASSERT_TRUE(timer.isActive());
    timer.stop();
    QMetaObject::invokeMethod(&timer, "timeout");
}

class Hints : public ::testing::Test {
protected:
    Hints() {
        button.setToolTip(QStringLiteral("Sair"));
        button.show();
        hints.watch(&button);
    }
    ~Hints() override {
        QToolTip::hideText();
        HintHides();
    }

    void Enter() {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&button, &enter);
    }
    void Leave() {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &leave);
    }

    QPushButton button;
    THintController hints;
};

TEST_F(Hints, ShowAfterTheRestDelayAndHideAfterTheirTime) {
    Enter();
    EXPECT_TRUE(hints.showTimer().isActive());
    EXPECT_EQ(hints.showTimer().interval(), 500);
    EXPECT_FALSE(QToolTip::isVisible()) << "nothing before the delay";

    Fire(hints.showTimer());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Sair"));
    EXPECT_TRUE(hints.hideTimer().isActive());
    EXPECT_EQ(hints.hideTimer().interval(), 2500);

    Fire(hints.hideTimer());
    EXPECT_TRUE(HintHides());
}

TEST_F(Hints, LeavingBeforeTheDelayShowsNothing) {
    Enter();
    Leave();
    EXPECT_FALSE(hints.showTimer().isActive());
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(Hints, LeavingHidesAShownHint) {
    Enter();
    Fire(hints.showTimer());
    ASSERT_TRUE(QToolTip::isVisible());
    Leave();
    EXPECT_FALSE(hints.hideTimer().isActive());
    EXPECT_TRUE(HintHides());
}

TEST_F(Hints, QtsOwnToolTipTimingIsSwallowed) {
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&button, &help);
    EXPECT_FALSE(QToolTip::isVisible());
}

} // namespace
