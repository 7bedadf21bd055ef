// SPDX-License-Identifier: MIT
// At 96 dots per inch the windows have their layouts' geometry to the pixel with the fonts the
// package installs, whose text is shorter than the layouts' own.
#include "tests/ui/window/DesktopFixtures.h"
#include "ui/Propos.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <iostream>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

struct Control {
    const char* name;
    QSize size;
};

TEST(OnScreenFonts, TheFormsFontIsTheMetricCompatibleFamilyAndShorterThanTheLayouts) {
    const TForm_Picture form;
    std::cout << "platform " << QGuiApplication::platformName().toStdString() << ", "
              << form.screen()->logicalDotsPerInchY() << " dots per inch\n";
    ASSERT_EQ(form.screen()->logicalDotsPerInchY(), 96.0);
    EXPECT_EQ(QFontInfo(form.font()).family(), QStringLiteral("Liberation Sans"))
        << "scripts/setup.sh installs fonts-liberation2";
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_LT(QFontMetrics(form.font()).height(), 13) << "the case this guards";
}

TEST(OnScreenMainWindow, HasItsLayoutsGeometryAtNinetySixDotsPerInch) {
    ShownWindow shown;
    TForm_Picture& form = shown.form();
    EXPECT_EQ(form.width(), 369) << "the client area's width";
    EXPECT_EQ(form.centralWidget()->width(), 369);
    EXPECT_EQ(form.ClientArea->size(), QSize(369, 213));
    for (const Control& control :
         {Control{"ToolBar1", {369, 40}}, Control{"DriveComboBox1", {144, 19}},
          Control{"DirectoryListBox1", {145, 67}}, Control{"FileListBox1", {145, 73}},
          Control{"Panel1", {213, 169}}, Control{"Image", {200, 150}}}) {
        SCOPED_TRACE(control.name);
        const QWidget* widget = form.findChild<QWidget*>(QString::fromLatin1(control.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->size(), control.size);
    }
}

TEST(OnScreenMainWindow, A640By480PictureIsDrawn200By150) {
    ShownWindow shown;
    EXPECT_EQ(shown.form().Image->pictureRect(), QRect(0, 0, 200, 150));
    const QImage shot = shown.shot();
    const QRect preview = shown.previewInShot();
    ASSERT_EQ(preview.size(), QSize(200, 150));
    ASSERT_TRUE(shot.rect().contains(preview));
    // The picture's corners at the area's corners, the panel's colour beyond them.
    const QPoint corners[] = {preview.topLeft(), preview.topRight(), preview.bottomLeft(),
                              preview.bottomRight()};
    for (int corner = 0; corner < 4; ++corner) {
        const QPoint at = corners[corner];
        EXPECT_EQ(shot.pixel(at), QuarterColour(QPoint(corner % 2, corner / 2)))
            << at.x() << ", " << at.y();
    }
    const QRgb panel = shown.form().Panel1->palette().color(QPalette::Window).rgb();
    EXPECT_EQ(shot.pixel(preview.topLeft() - QPoint(1, 1)), panel);
    EXPECT_EQ(shot.pixel(preview.bottomRight() + QPoint(1, 1)), panel);
}

TEST(OnScreenAboutBox, HasItsLayoutsGeometryAtNinetySixDotsPerInch) {
    const TForm_Propos box;
    EXPECT_EQ(box.size(), QSize(304, 136));
    EXPECT_EQ(box.Image1->geometry(), QRect(16, 40, 65, 65));
    EXPECT_EQ(box.Label4->geometry(), QRect(96, 80, 193, 25));
    EXPECT_EQ(box.Name_App->pos(), QPoint(96, 32));
    EXPECT_EQ(box.Label_Beta->pos(), QPoint(248, 32));
    EXPECT_EQ(box.Label1->pos(), QPoint(160, 104));
}

} // namespace
} // namespace quarnel::test
