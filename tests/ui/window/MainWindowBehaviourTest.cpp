// SPDX-License-Identifier: MIT
// The main window at work: focus, Esc, the trivial commands, F1 in the menu, About boxes.
#include "ui/Picture.h"

#include "platform/HelpManager.h"
#include "tests/ui/RecordedHelp.h"
#include "tests/ui/window/WindowFixtures.h"
#include "ui/Propos.h"
#include "ui/window/MenuPresentation.h"

#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace quarnel::ui;

namespace {

using quarnel::TColor;
using quarnel::platform::HelpRequest;

class MainWindow : public ::testing::Test {
protected:
    MainWindow() {
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void ShowSomePicture() {
        form->Image->Picture().SetGraphic(quarnel::test::MakeBitmap(30, 20, [](int, int) {
            return TColor{255, 0, 0};
        }));
        ASSERT_NE(form->Image->Picture().Graphic(), nullptr);
    }

    quarnel::test::RecordedHelp help;
    std::unique_ptr<TForm_Picture> form = std::make_unique<TForm_Picture>(nullptr, help.manager);
};

TEST_F(MainWindow, StartsWithTheDriveBoxFocusedAndTabCyclesTheBrowser) {
    EXPECT_EQ(QApplication::focusWidget(), form->DriveComboBox1);
    const QWidget* forward[] = {form->DirectoryListBox1, form->FileListBox1, form->DriveComboBox1};
    for (const QWidget* expected : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
    const QWidget* backward[] = {form->FileListBox1, form->DirectoryListBox1, form->DriveComboBox1};
    for (const QWidget* expected : backward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
}

TEST_F(MainWindow, EscClearsThePreviewWhicheverControlHasTheFocus) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             form->DriveComboBox1, form->DirectoryListBox1, form->FileListBox1}) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->setFocus();
        ShowSomePicture();
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_EQ(form->Image->Picture().Graphic(), nullptr);
    }
}

TEST_F(MainWindow, CloseImageButtonAndMenuItemClearThePreview) {
    ShowSomePicture();
    QTest::mouseClick(form->SpeedButton_Clear, Qt::LeftButton);
    EXPECT_EQ(form->Image->Picture().Graphic(), nullptr);

    ShowSomePicture();
    form->Clear1->trigger();
    EXPECT_EQ(form->Image->Picture().Graphic(), nullptr);
}

TEST_F(MainWindow, ExitButtonAndMenuItemCloseTheWindow) {
    QTest::mouseClick(form->SpeedButton_ShutDown, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());

    form->show();
    form->Quitter1->trigger();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindow, ResizingMovesNothingAndScrollsWhenSmaller) {
    const QRect panel = form->Panel1->geometry();
    const QRect image = form->Image->geometry();
    form->resize(form->width() / 2, form->height() / 2);
    QApplication::processEvents();
    auto* scroll = qobject_cast<QScrollArea*>(form->centralWidget());
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());

    form->resize(form->width() * 4, form->height() * 4);
    QApplication::processEvents();
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_EQ(form->Panel1->geometry(), panel);
    EXPECT_EQ(form->Image->geometry(), image);
}

TEST_F(MainWindow, FOneOnAHighlightedMenuItemAsksForHelpTopicOne) {
    QMenu* menu = form->Aide1;
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    menu->setActiveAction(form->Apropos1);
    QTest::keyClick(menu, Qt::Key_F1);
    ASSERT_EQ(help.requests.size(), 1u);
    const HelpRequest& request = help.requests.back();
    EXPECT_EQ(request.Command, quarnel::platform::HELP_CONTEXT);
    EXPECT_EQ(request.Data, 1u);
    EXPECT_EQ(request.File, "QUARNEL.HLP") << "the help file set at start-up";

    menu->setActiveAction(nullptr);
    QTest::keyClick(menu, Qt::Key_F1);
    EXPECT_EQ(help.requests.size(), 1u) << "no highlighted item, no help";
    menu->hide();
}

TEST_F(MainWindow, FOneOutsideTheMenuDoesNothing) {
    QTest::keyClick(form->DriveComboBox1, Qt::Key_F1);
    EXPECT_TRUE(help.requests.empty());
}

TEST_F(MainWindow, EveryAboutUseLeavesOneMoreBox) {
    for (int use = 1; use <= 3; ++use) {
        SCOPED_TRACE(use);
        // The user closes the box once it shows.
        QTimer::singleShot(0, [] { Form_Propos->close(); });
        form->Apropos1->trigger();
        const QList<TForm_Propos*> boxes = form->findChildren<TForm_Propos*>();
        ASSERT_EQ(boxes.size(), use);
        EXPECT_EQ(boxes.back(), Form_Propos);
        for (const TForm_Propos* box : boxes) {
            EXPECT_FALSE(box->isVisible());
        }
    }
}

} // namespace
