// SPDX-License-Identifier: MIT
// The main window's toolbar is aligned to the top edge: it spans the client area however wide the
// window is, and stays at its top while the content scrolls.
#include "ui/Picture.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace quarnel::ui;

namespace {

class ToolBar : public ::testing::Test {
protected:
    ToolBar() { form.show(); }

    void resizeClient(QSize size) {
        form.resize(size.width(), form.MainMenu1->height() + size.height());
        QApplication::processEvents();
    }
    QWidget* view() const { return scroll->viewport(); }
    // The part of the toolbar that shows.
    QRect barInView() const {
        return QRect(form.ToolBar1->mapTo(view(), QPoint()), form.ToolBar1->size())
            .intersected(view()->rect());
    }

    TForm_Picture form;
    QScrollArea* scroll = qobject_cast<QScrollArea*>(form.centralWidget());
    const int barHeight = 40;
};

TEST_F(ToolBar, SpansTheClientAreaWhenTheWindowIsWidened) {
    const QSize client = form.ClientArea->size();
    const QRect panel = form.Panel1->geometry();
    resizeClient(client + QSize(200, 100));

    ASSERT_EQ(view()->width(), client.width() + 200);
    EXPECT_EQ(barInView(), QRect(0, 0, view()->width(), barHeight));
    EXPECT_EQ(form.Panel1->geometry(), panel);
}

TEST_F(ToolBar, StaysAtTheTopOfTheClientAreaWhenTheContentScrolls) {
    const QSize client = form.ClientArea->size();
    const QPoint panel = form.Panel1->mapTo(view(), QPoint());
    resizeClient(client / 2);
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible());
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_NE(form.Panel1->mapTo(view(), QPoint()), panel) << "the content scrolled";

    EXPECT_EQ(barInView(), QRect(0, 0, view()->width(), barHeight));
    // The content scrolls beneath the toolbar.
    const QWidget* top = view()->childAt(view()->width() - 2, barHeight / 2);
    EXPECT_TRUE(top == form.ToolBar1 || form.ToolBar1->isAncestorOf(top))
        << (top != nullptr ? top->objectName().toStdString() : "nothing");

    resizeClient(client * 2);
    EXPECT_EQ(barInView(), QRect(0, 0, view()->width(), barHeight));
    EXPECT_EQ(form.Panel1->mapTo(view(), QPoint()), panel);
}

} // namespace
