// SPDX-License-Identifier: MIT
// At 120 dots per inch the windows are a quarter larger, the preview with them, and the preview
// draws in the screen's own pixels.
#include "tests/ui/window/DesktopFixtures.h"

#include <QScreen>

#include <gtest/gtest.h>

namespace quarnel::test {
namespace {

// Read by the application object, which the first test makes: set while the program loads.
[[maybe_unused]] const bool kOneHundredAndTwentyDotsPerInch = qputenv("QT_FONT_DPI", "120");

TEST(OnScreenAtOneHundredAndTwentyDotsPerInch, TheWindowAndItsPreviewAreAQuarterLarger) {
    ShownWindow shown;
    TForm_Picture& form = shown.form();
    // Qt scales the whole window to the screen, or leaves it to the forms.
    const qreal ratio = form.devicePixelRatioF();
    const qreal dotsPerInch = form.screen()->logicalDotsPerInchY();
    ASSERT_EQ(ratio * dotsPerInch, 120.0);
    const QImage shot = shown.shot();
    EXPECT_EQ(shot.width(), 461) << "369 screen pixels and a quarter";
    const QRect preview = shown.previewInShot();
    EXPECT_EQ(preview.size(), QSize(250, 188)) << "200 x 150 screen pixels and a quarter";
    EXPECT_EQ(form.Image->rendered().size(), QSize(250, 188)) << "drawn in the screen's pixels";
    EXPECT_EQ(shot.pixel(preview.topLeft()), QuarterColour(QPoint(0, 0)));
    EXPECT_EQ(shot.pixel(preview.bottomRight()), QuarterColour(QPoint(1, 1)));
}

} // namespace
} // namespace quarnel::test
