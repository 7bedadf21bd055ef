// SPDX-License-Identifier: MIT
// Files that cjpeg reads give the JPEG file cjpeg writes, for the layouts where readers most often
// part ways.
#include "tests/imaging/bmp/BmpTesting.h"
#include "tests/imaging/jpeg/JpegTestTools.h"
#include "tests/support/BmpWriter.h"

#include <gtest/gtest.h>

namespace quarnel::test {
namespace {

struct LayoutCase {
    const char* Name;
    std::function<void(BmpLayout&)> Change;
};

std::uint32_t Index(int x, int y) {
    return static_cast<std::uint32_t>((x * 7 + y * 3) % 256);
}

// 8 bits with a full table, no density (cjpeg would copy it into the JFIF header).
BmpLayout Palette8() {
    BmpLayout layout;
    layout.Width = 19;
    layout.Height = 11;
    layout.BitCount = 8;
    layout.XPelsPerMeter = 0;
    layout.YPelsPerMeter = 0;
    layout.Colors = DistinctColors(256);
    layout.Pixels = PackPixels(19, 11, 8, Index);
    return layout;
}

void ToRgb24(BmpLayout& layout) {
    layout.BitCount = 24;
    layout.Colors.clear();
    layout.Pixels = PackPixels(layout.Width, layout.Height, 24, [](int x, int y) {
        return static_cast<std::uint32_t>(x * 13) << 16 | static_cast<std::uint32_t>(y * 20) << 8 |
               Index(x, y);
    });
}

const std::vector<LayoutCase> kLayouts = {
    {"Palette8", [](BmpLayout&) {}},
    {"Palette8PixelsAfterAGap", [](BmpLayout& s) { s.Gap.assign(26, 0xA5); }},
    {"Rgb24PixelsAfterAGap",
     [](BmpLayout& s) {
         ToRgb24(s);
         s.Gap.assign(7, 0xA5);
     }},
    {"Palette8Os2Header", [](BmpLayout& s) { s.HeaderSize = 64; }},
    {"Rgb24Os2Header",
     [](BmpLayout& s) {
         ToRgb24(s);
         s.HeaderSize = 64;
     }},
    {"Rgb24WithAPalette",
     [](BmpLayout& s) {
         const auto colors = s.Colors;
         ToRgb24(s);
         s.Colors = colors;
     }},
};

class BmpAsCjpeg : public testing::TestWithParam<LayoutCase> {};

TEST_P(BmpAsCjpeg, GivesCjpegsFile) {
    BmpLayout layout = Palette8();
    GetParam().Change(layout);
    const std::vector<std::uint8_t> bmp = WriteBmp(layout);
    TBitmap bitmap;
    TMemoryStream stream(bmp);
    bitmap.LoadFromStream(stream);
    TempDir folder;
    EXPECT_EQ(Encode(bitmap), ReferenceEncode(folder, bmp));
}

INSTANTIATE_TEST_SUITE_P(Layouts, BmpAsCjpeg, testing::ValuesIn(kLayouts),
                         [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace quarnel::test
