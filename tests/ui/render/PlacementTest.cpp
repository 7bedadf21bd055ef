// SPDX-License-Identifier: MIT
// Where the image control puts a picture: the preview's rule and the other settings.
#include "ui/render/PictureRender.h"

#include <gtest/gtest.h>

namespace {

using quarnel::ui::PlacePicture;

struct PlacementCase {
    const char* Name;
    QSize Picture;
    QRect Expected;
};

std::ostream& operator<<(std::ostream& out, const PlacementCase& c) {
    return out << c.Name;
}

class PreviewPlacement : public ::testing::TestWithParam<PlacementCase> {};

// Center, Proportional, not Stretch, in the 200 x 150 preview.
TEST_P(PreviewPlacement, PlacesThePictureByTheRule) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(PlacePicture(QSize(200, 150), c.Picture, true, true, false), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PreviewPlacement,
    ::testing::Values(
        PlacementCase{"Landscape4to3ReducedToFill", {640, 480}, {0, 0, 200, 150}},
        PlacementCase{"PortraitReducedToFullHeight", {3000, 4000}, {44, 0, 112, 150}},
        PlacementCase{"SmallerShownUnscaledCentred", {100, 50}, {50, 50, 100, 50}},
        PlacementCase{"ExactFitUnscaled", {200, 150}, {0, 0, 200, 150}},
        // The last pixel is decided by extended precision; plain doubles give 60, 45, 198.
        PlacementCase{"WidePanoramaTruncatesToFiftyNineRows", {1000, 300}, {0, 45, 200, 59}},
        PlacementCase{"TallStripTruncatesToFortyFourColumns", {300, 1000}, {78, 0, 44, 150}},
        PlacementCase{"OneRowTooManyStillFillsTheArea", {200, 151}, {0, 0, 200, 150}},
        PlacementCase{"WiderThanAreaRatioLimitedByHeight", {400, 320}, {6, 0, 187, 150}},
        PlacementCase{"NarrowStripKeepsOneColumn", {10, 1000}, {99, 0, 1, 150}},
        PlacementCase{"EmptyDrawsNothingAtTheCentre", {0, 0}, {100, 75, 0, 0}},
        PlacementCase{"ZeroHeightButTooWideFillsTheArea", {500, 0}, {0, 0, 200, 150}},
        PlacementCase{"ZeroWidthButTooTallFillsTheArea", {0, 500}, {0, 0, 200, 150}}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST(PicturePlacement, WithoutCenterThePictureStaysAtTheTopLeft) {
    EXPECT_EQ(PlacePicture(QSize(200, 150), QSize(100, 50), false, true, false),
              QRect(0, 0, 100, 50));
    EXPECT_EQ(PlacePicture(QSize(200, 150), QSize(300, 1000), false, true, false),
              QRect(0, 0, 44, 150));
}

TEST(PicturePlacement, WithoutProportionalOrStretchThePictureKeepsItsSize) {
    EXPECT_EQ(PlacePicture(QSize(200, 150), QSize(640, 480), false, false, false),
              QRect(0, 0, 640, 480));
}

TEST(PicturePlacement, StretchAloneFillsTheArea) {
    // The About box's logo: 125 x 125 drawn into 65 x 65, and a small picture enlarged.
    EXPECT_EQ(PlacePicture(QSize(65, 65), QSize(125, 125), false, false, true),
              QRect(0, 0, 65, 65));
    EXPECT_EQ(PlacePicture(QSize(65, 65), QSize(10, 40), false, false, true), QRect(0, 0, 65, 65));
}

TEST(PicturePlacement, StretchWithProportionalEnlargesKeepingTheRatio) {
    EXPECT_EQ(PlacePicture(QSize(200, 150), QSize(100, 50), true, true, true),
              QRect(0, 25, 200, 100));
    EXPECT_EQ(PlacePicture(QSize(200, 150), QSize(20, 40), true, true, true),
              QRect(62, 0, 75, 150));
}

} // namespace
