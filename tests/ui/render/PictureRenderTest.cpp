// SPDX-License-Identifier: MIT
// The renderer behind every preview: what it draws, where, and when it must draw again.
#include "ui/render/PictureRender.h"

#include "imaging/Bitmap.h"
#include "imaging/Stream.h"
#include "tests/support/BmpWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using quarnel::ui::PictureRender;

// One red pixel, which the canvas stretches over whatever rectangle it is drawn into.
quarnel::TBitmap RedPixel() {
    quarnel::test::BmpLayout layout;
    layout.Pixels = {0x00, 0x00, 0xFF, 0x00};
    quarnel::TMemoryStream stream(quarnel::test::WriteBmp(layout));
    quarnel::TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    return bitmap;
}

// A picture whose drawing fails, as a damaged file's may when it is first drawn.
class FailingGraphic : public quarnel::TGraphic {
public:
    const quarnel::TGraphicClass& ClassType() const override { return TGraphic::Class; }
    int Width() const override { return 4; }
    int Height() const override { return 4; }
    void LoadFromStream(quarnel::TStream&) override {}
    void Draw(quarnel::Canvas&, const quarnel::TRect&) override {
        throw std::runtime_error("cannot draw");
    }
    void Assign(const TGraphic&) override {}
};

TEST(PictureRender, DrawsOnlyTheVisiblePartInTheScreensPixels) {
    quarnel::TBitmap red = RedPixel();
    PictureRender render;
    render.draw(&red, QRect(-10, -5, 40, 30), QSize(20, 20), 2.0);
    EXPECT_EQ(render.placed(), QRect(-10, -5, 40, 30));
    EXPECT_EQ(render.drawnAt(), QRect(0, 0, 20, 20));
    ASSERT_EQ(render.image().size(), QSize(40, 40)) << "twice the logical size at ratio 2";
    EXPECT_EQ(render.image().devicePixelRatio(), 2.0);
    EXPECT_EQ(render.image().pixel(0, 0), 0xFFFF0000);
    EXPECT_EQ(render.image().pixel(39, 39), 0xFFFF0000);
}

TEST(PictureRender, LeavesNoImageWhereNothingIsToBeDrawn) {
    quarnel::TBitmap red = RedPixel();
    quarnel::TBitmap empty;
    struct Case {
        const char* Name;
        quarnel::TGraphic* Graphic;
        QRect Placed;
    };
    const Case cases[] = {
        {"no graphic", nullptr, QRect(0, 0, 10, 10)},
        {"empty graphic", &empty, QRect(0, 0, 10, 10)},
        {"placed outside the widget", &red, QRect(30, 0, 10, 10)},
        {"placed with no area", &red, QRect(0, 0, 0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PictureRender render;
        render.draw(c.Graphic, c.Placed, QSize(20, 20), 1.0);
        EXPECT_TRUE(render.image().isNull());
        EXPECT_FALSE(render.needsDrawing(1.0)) << "drawn, though nothing showed";
    }
}

TEST(PictureRender, AFailedDrawingLeavesNoImageAndIsNotRetriedAtEachPaint) {
    quarnel::TBitmap red = RedPixel();
    PictureRender render;
    render.draw(&red, QRect(0, 0, 10, 10), QSize(10, 10), 1.0);
    ASSERT_FALSE(render.image().isNull());
    FailingGraphic failing;
    EXPECT_THROW(render.draw(&failing, QRect(0, 0, 10, 10), QSize(10, 10), 1.0),
                 std::runtime_error);
    EXPECT_TRUE(render.image().isNull()) << "the previous picture must not show instead";
    EXPECT_FALSE(render.needsDrawing(1.0));
}

TEST(PictureRender, DrawsAgainOnlyAfterAChangeOrOnAnotherScreen) {
    quarnel::TBitmap red = RedPixel();
    PictureRender render;
    EXPECT_TRUE(render.needsDrawing(1.0)) << "never drawn";
    render.draw(&red, QRect(0, 0, 10, 10), QSize(10, 10), 1.0);
    EXPECT_FALSE(render.needsDrawing(1.0));
    EXPECT_TRUE(render.needsDrawing(1.5)) << "moved to a screen of another pixel ratio";
    EXPECT_EQ(render.drawnFor(), QSize(10, 10));
    render.invalidate();
    EXPECT_TRUE(render.needsDrawing(1.0));
}

} // namespace
