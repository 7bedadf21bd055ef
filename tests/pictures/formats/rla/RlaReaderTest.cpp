// SPDX-License-Identifier: MIT
#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/formats/rla/RLAGraphic.h"
#include "pictures/formats/rla/RlaFile.h"
#include "tests/support/formats/BitmapPixels.h"
#include "tests/support/formats/FieldPatch.h"
#include "tests/support/formats/PictureLoad.h"
#include "tests/support/formats/ReaderChecks.h"
#include "tests/support/formats/RlaWriter.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::RlaLayout;

// 8-bit level of channel c, in runs of three along a row so that both kinds of record occur.
std::uint8_t Value(int c, int x, int y) {
    return static_cast<std::uint8_t>((x / 3) * 29 + y * 17 + c * 61);
}

// The level at the given depth whose scaling back to 8 bits gives the level again.
std::uint32_t AtDepth(std::uint8_t level, int bits) {
    if (bits >= 8) {
        return (std::uint32_t{level} << (bits - 8)) | (std::uint32_t{level} >> (16 - bits));
    }
    return level >> (8 - bits);
}

struct RlaCase {
    const char* Name;
    RlaLayout Layout;
    TPixelFormat Format;
};

RlaLayout Layout(std::int16_t color, std::int16_t matte, std::int16_t colorBits = 8,
                 std::int16_t matteBits = 8, std::int16_t aux = 0) {
    RlaLayout layout;
    layout.Left = 0;
    layout.Right = 12; // 13 wide
    layout.Bottom = 0;
    layout.Top = 6; // 7 high
    layout.ColorChannels = color;
    layout.MatteChannels = matte;
    layout.AuxChannels = aux;
    layout.ColorBits = colorBits;
    layout.MatteBits = matteBits;
    return layout;
}
RlaLayout Shifted(RlaLayout layout) {
    layout.Left = 300;
    layout.Right = 308;
    layout.Bottom = -20;
    layout.Top = -16;
    return layout;
}
int Width(const RlaLayout& s) {
    return s.Right - s.Left + 1;
}
int Height(const RlaLayout& s) {
    return s.Top - s.Bottom + 1;
}

std::uint32_t Sample(const RlaLayout& layout, int c, int x, int y) {
    const int bits = c < layout.ColorChannels                          ? layout.ColorBits
                     : c < layout.ColorChannels + layout.MatteChannels ? layout.MatteBits
                                                                       : 8;
    return AtDepth(Value(c, x, y), bits);
}

TRGBQuad Expected(const RlaLayout& layout, int x, int y) {
    const std::uint8_t alpha = layout.MatteChannels > 0 ? Value(layout.ColorChannels, x, y) : 255;
    if (layout.ColorChannels >= 3) {
        return {Value(2, x, y), Value(1, x, y), Value(0, x, y), alpha};
    }
    const std::uint8_t grey = Value(0, x, y);
    return {grey, grey, grey, alpha};
}

const RlaCase kCases[] = {
    {"Rgb8", Layout(3, 0), TPixelFormat::pf24bit},
    {"Rgb16", Layout(3, 0, 16), TPixelFormat::pf24bit},
    {"Rgb10", Layout(3, 0, 10), TPixelFormat::pf24bit},
    {"Grey8", Layout(1, 0), TPixelFormat::pf8bit},
    {"TwoChannelsAsGrey", Layout(2, 0), TPixelFormat::pf8bit},
    {"Rgb8Matte8", Layout(3, 1), TPixelFormat::pf32bit},
    {"Rgb16Matte8", Layout(3, 1, 16, 8), TPixelFormat::pf32bit},
    {"Rgb8Matte16", Layout(3, 1, 8, 16), TPixelFormat::pf32bit},
    {"GreyMatte", Layout(1, 1), TPixelFormat::pf32bit},
    {"FourColourChannelsMatteAndAux", Layout(4, 2, 8, 8, 3), TPixelFormat::pf32bit},
    {"RgbWithAuxChannels", Layout(3, 0, 8, 8, 2), TPixelFormat::pf24bit},
    {"ActiveWindowAwayFromTheOrigin", Shifted(Layout(3, 1)), TPixelFormat::pf32bit},
};

class RlaRead : public testing::TestWithParam<RlaCase> {};

TEST_P(RlaRead, GivesTheActiveWindowTopRowFirst) {
    const RlaLayout& layout = GetParam().Layout;
    TMemoryStream stream(
        test::WriteRla(layout, [&layout](int c, int x, int y) { return Sample(layout, c, x, y); }));
    TRLAGraphic graphic;
    graphic.LoadFromStream(stream);
    ASSERT_EQ(graphic.Width(), Width(layout));
    ASSERT_EQ(graphic.Height(), Height(layout));
    EXPECT_EQ(graphic.PixelFormat(), GetParam().Format);
    EXPECT_TRUE(
        test::PixelsMatch(graphic, [&layout](int x, int y) { return Expected(layout, x, y); }));
}

INSTANTIATE_TEST_SUITE_P(Files, RlaRead, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.Name); });

std::vector<std::uint8_t> Written(const RlaLayout& layout) {
    return test::WriteRla(layout,
                          [&layout](int c, int x, int y) { return Sample(layout, c, x, y); });
}

// The file of the layout with one 16-bit field of its header changed.
std::vector<std::uint8_t> Patched(const RlaLayout& layout, std::size_t offset,
                                  std::uint16_t value) {
    return test::WithU16BE(Written(layout), offset, value);
}

TEST(RlaReadErrors, RefusesWhatIsNotAReadableRla) {
    struct Bad {
        const char* Name;
        std::vector<std::uint8_t> File;
        const char* Message;
    };
    const Bad cases[] = {
        {"empty", {}, "Invalid RLA file."},
        {"shorter than a header", std::vector<std::uint8_t>(rla::kHeaderSize - 1, 0),
         "Invalid RLA file."},
        {"right of the active window left of its left",
         Patched(Layout(3, 0), rla::kActiveWindowOffset + rla::kRightOffset, 0xFFFF),
         "Invalid RLA file."},
        {"no colour channels", Patched(Layout(3, 0), rla::kColorChannelsOffset, 0),
         "Invalid RLA file."},
        {"negative matte count", Patched(Layout(3, 0), rla::kMatteChannelsOffset, 0xFFFF),
         "Invalid RLA file."},
        {"float colour", Patched(Layout(3, 0), rla::kStorageTypeOffset, rla::kFloat),
         "Unsupported RLA channel format."},
        {"32-bit colour", Patched(Layout(3, 0, 16), rla::kColorBitsOffset, 32),
         "Unsupported RLA channel format."},
        {"zero-bit matte", Patched(Layout(3, 1), rla::kMatteBitsOffset, 0),
         "Unsupported RLA channel format."},
        {"offset table beyond the end",
         Patched(Layout(3, 0), rla::kActiveWindowOffset + rla::kTopOffset, 0x7F00),
         "Truncated RLA file."},
        {"scan line beyond the end",
         test::WithU32BE(Written(Layout(3, 0)), rla::kHeaderSize, 0x7F000000),
         "Truncated RLA file."},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.Name);
        TRLAGraphic graphic;
        EXPECT_TRUE(
            test::RefusedKeepingPicture(graphic, Written(Layout(3, 0)), bad.File, bad.Message));
    }
}

TEST(RlaReadErrors, LargeWindowWithItsOffsetTableIsRefusedBeforeAllocating) {
    // 65536 × 4096 pixels: the offset table is there, the pixel data is not.
    std::vector<std::uint8_t> file = Written(Layout(3, 0));
    const std::uint8_t window[] = {0x80, 0, 0x7F, 0xFF, 0, 0, 0x0F, 0xFF};
    std::copy(std::begin(window), std::end(window), file.begin() + rla::kActiveWindowOffset);
    file.resize(rla::kHeaderSize);
    file.resize(rla::kHeaderSize + 4 * 4096, 0);
    TRLAGraphic graphic;
    EXPECT_TRUE(
        test::RefusedKeepingPicture(graphic, Written(Layout(3, 0)), file, "RLA image too large."));
}

TEST(RlaReadErrors, DamagedRecordsStayInsideTheirChannel) {
    // One grey 4-pixel row: a repeat of 100 bytes, then a literal that claims more than it holds.
    RlaLayout layout = Layout(1, 0);
    layout.Right = 3;
    layout.Top = 1;
    auto file = Written(layout);
    file.resize(rla::kHeaderSize + 8); // the header and the two rows' offsets
    const std::uint32_t second = rla::kHeaderSize + 8 + 4;
    file = test::WithU32BE(file, rla::kHeaderSize + 4, second);
    file.insert(file.end(), {0, 2, 99, 7});      // bottom row: 100 × 7
    file.insert(file.end(), {0, 3, 0xF0, 5, 6}); // top row: 16 literals, 2 present
    TMemoryStream stream(file);
    TRLAGraphic graphic;
    graphic.LoadFromStream(stream);
    const std::uint8_t top[] = {5, 6, 0, 0};
    EXPECT_TRUE(test::PixelsMatch(graphic, [&top](int x, int y) {
        const std::uint8_t level = y == 1 ? 7 : top[x];
        return TRGBQuad{level, level, level, 255};
    }));
}

TEST(RlaReadErrors, TruncatedFilesFailAndKeepThePreviousPicture) {
    const RlaLayout layout = Layout(3, 1, 16);
    TRLAGraphic graphic;
    EXPECT_TRUE(test::EveryCutRefusedKeepingPicture(graphic, Written(layout)));
    EXPECT_TRUE(
        test::PixelsMatch(graphic, [&layout](int x, int y) { return Expected(layout, x, y); }));
}

TEST(RlaRegistration, RlaAndRpfLoadAsRlaGraphics) {
    test::ExpectLoadsAsBitmapSubclass<TRLAGraphic>(Written(Layout(3, 1)), {"a.rla", "b.RPF"});
}

} // namespace
} // namespace quarnel
