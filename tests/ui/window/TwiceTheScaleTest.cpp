// SPDX-License-Identifier: MIT
// The picture views on a screen of twice the scale: placed in the same logical pixels, drawn in
// the screen's own pixels, so that a reduced picture keeps every pixel the screen can show.
#include "tests/ui/window/WindowFixtures.h"
#include "ui/dialogs/PictureView.h"
#include "ui/window/ImageControl.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>

using namespace quarnel::ui;

namespace {

using quarnel::TColor;
using quarnel::test::MakeBitmap;

// Read by the application object, which the first test makes: set while the program loads.
[[maybe_unused]] const bool kTwiceTheScale = qputenv("QT_SCALE_FACTOR", "2");

// A checkerboard of single pixels: reduced at half the resolution, it would lose every other
// column and row.
TColor Checker(int x, int y) {
    return (x + y) % 2 == 0 ? TColor{0, 0, 128}
                            : TColor{255, 255, static_cast<std::uint8_t>(255 - y % 256)};
}

// Whether the rendered picture shows the picture's own pixels, each on one screen pixel.
testing::AssertionResult ShowsEveryPixel(const QImage& rendered, int width, int height) {
    if (rendered.size() != QSize(width, height)) {
        return testing::AssertionFailure()
               << "rendered " << rendered.width() << 'x' << rendered.height();
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TColor expected = Checker(x, y);
            if (rendered.pixel(x, y) != qRgb(expected.Red, expected.Green, expected.Blue)) {
                return testing::AssertionFailure() << "pixel " << x << ", " << y;
            }
        }
    }
    return testing::AssertionSuccess();
}

TEST(TwiceTheScale, TheScreenHasTwiceTheScale) {
    QWidget widget;
    ASSERT_EQ(widget.devicePixelRatioF(), 2.0);
}

TEST(TwiceTheScale, ThePreviewDrawsAReducedPictureInScreenPixels) {
    QWidget host;
    host.resize(300, 200);
    auto* image = new TImage(&host);
    image->setGeometry(0, 0, 200, 150);
    image->setCenter(true);
    image->setProportional(true);

    image->Picture().SetGraphic(MakeBitmap(400, 300, Checker));
    const QImage shot = host.grab().toImage();
    EXPECT_EQ(image->pictureRect(), QRect(0, 0, 200, 150)) << "placed in logical pixels";
    EXPECT_EQ(image->rendered().devicePixelRatio(), 2.0);
    EXPECT_TRUE(ShowsEveryPixel(image->rendered(), 400, 300));
    EXPECT_TRUE(ShowsEveryPixel(shot.copy(0, 0, 400, 300), 400, 300)) << "as painted";

    // A small picture keeps its logical size and place: each of its pixels covers four.
    image->Picture().SetGraphic(MakeBitmap(100, 50, Checker));
    host.grab();
    EXPECT_EQ(image->pictureRect(), QRect(50, 50, 100, 50));
    ASSERT_EQ(image->rendered().size(), QSize(200, 100));
    EXPECT_EQ(image->rendered().pixel(2, 0), image->rendered().pixel(3, 1));
    EXPECT_NE(image->rendered().pixel(1, 0), image->rendered().pixel(2, 0));
}

// The view of the dialogs' pane and of the Preview window.
TEST(TwiceTheScale, ThePictureViewDrawsInScreenPixels) {
    TPictureView view;
    view.resize(200, 150);
    view.Picture().SetGraphic(MakeBitmap(400, 300, Checker));
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(view.pictureRect(), QRect(0, 0, 200, 150)) << "placed in logical pixels";
    EXPECT_EQ(view.rendered().devicePixelRatio(), 2.0);
    EXPECT_TRUE(ShowsEveryPixel(view.rendered(), 400, 300));
    EXPECT_TRUE(ShowsEveryPixel(shot, 400, 300)) << "as painted";
}

} // namespace
