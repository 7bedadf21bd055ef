// SPDX-License-Identifier: MIT
// The image control: redraws at the next paint after every change of its Picture, reduces once
// per change, and leaves the panel's colour around the picture.
#include "ui/window/ImageControl.h"

#include "imaging/Bitmap.h"
#include "tests/ui/window/WindowFixtures.h"
#include "ui/window/Panel.h"

#include <gtest/gtest.h>

using namespace quarnel::ui;

namespace {

using quarnel::TColor;
using quarnel::test::MakeBitmap;

class ImageControl : public ::testing::Test {
protected:
    ImageControl() {
        host.resize(300, 200);
        image.setGeometry(0, 0, 200, 150);
        image.setCenter(true);
        image.setProportional(true);
    }

    void Show(int width, int height, TColor color) {
        image.Picture().SetGraphic(MakeBitmap(width, height, [=](int, int) { return color; }));
    }
    // The picture as drawn by a paint.
    const QImage& Painted() {
        host.grab();
        return image.rendered();
    }

    QWidget host;
    TImage& image = *new TImage(&host);
};

TEST_F(ImageControl, ALargePictureIsReducedOnceByTheNextPaint) {
    Show(640, 480, {255, 0, 0});
    EXPECT_EQ(image.pictureRect(), QRect(0, 0, 200, 150));
    EXPECT_TRUE(image.rendered().isNull()) << "drawn when painted, not when changed";
    ASSERT_EQ(Painted().size(), QSize(200, 150));
    EXPECT_EQ(image.rendered().pixel(199, 149), qRgb(255, 0, 0));

    const qint64 before = image.rendered().cacheKey();
    host.grab();
    host.grab();
    EXPECT_EQ(image.rendered().cacheKey(), before) << "painting must not reduce again";
}

TEST_F(ImageControl, EveryChangeOfThePictureRedraws) {
    Show(100, 50, {0, 0, 255});
    EXPECT_EQ(image.pictureRect(), QRect(50, 50, 100, 50));
    EXPECT_EQ(Painted().pixel(0, 0), qRgb(0, 0, 255));

    Show(300, 400, {0, 255, 0});
    EXPECT_EQ(image.pictureRect(), QRect(44, 0, 112, 150));
    EXPECT_EQ(Painted().pixel(0, 0), qRgb(0, 255, 0));

    image.Picture().Assign(nullptr);
    EXPECT_TRUE(Painted().isNull());
}

TEST_F(ImageControl, ANewImageInTheHeldBitmapRedraws) {
    Show(4, 4, {255, 255, 255});
    image.Picture().Bitmap().NewImage(8, 4, quarnel::TPixelFormat::pf24bit); // zeroed: black
    EXPECT_EQ(image.pictureRect(), QRect(96, 73, 8, 4));
    EXPECT_EQ(Painted().pixel(0, 0), qRgb(0, 0, 0));
}

TEST_F(ImageControl, ThePanelColourShowsAroundThePicture) {
    TPanel panel;
    panel.setGeometry(0, 0, 213, 169);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 128));
    panel.setPalette(palette);
    auto* preview = new TImage(&panel);
    preview->setGeometry(7, 10, 200, 150);
    preview->setCenter(true);
    preview->setProportional(true);
    preview->Picture().SetGraphic(MakeBitmap(100, 50, [](int, int) {
        return TColor{255, 255, 0};
    }));

    const QImage shot = panel.grab().toImage();
    EXPECT_EQ(shot.pixel(7 + 100, 10 + 75), qRgb(255, 255, 0)) << "the picture, centred";
    EXPECT_EQ(shot.pixel(7 + 10, 10 + 10), qRgb(0, 128, 128)) << "the panel around it";
    EXPECT_EQ(shot.pixel(7 + 49, 10 + 75), qRgb(0, 128, 128)) << "just left of the picture";
}

TEST_F(ImageControl, StoredPictureIsReadFromTheResourcesAndStretched) {
    TImage logo;
    logo.setGeometry(0, 0, 65, 65);
    logo.setStretch(true);
    logo.setStoredPicture(QStringLiteral(":/resources/logo.bmp"));
    EXPECT_EQ(logo.Picture().Width(), 125);
    EXPECT_EQ(logo.Picture().Height(), 125);
    EXPECT_EQ(logo.pictureRect(), QRect(0, 0, 65, 65));
}

TEST_F(ImageControl, OnlyTheVisiblePartOfAnUnscaledPictureIsKept) {
    image.setProportional(false);
    image.setCenter(false);
    Show(400, 300, {9, 9, 9});
    EXPECT_EQ(image.pictureRect(), QRect(0, 0, 400, 300));
    EXPECT_EQ(Painted().size(), QSize(200, 150));
}

} // namespace
