// SPDX-License-Identifier: MIT
// Every stored pixel format a bitmap file can yield, under every header variant and row order.
#include "tests/imaging/bmp/BmpTesting.h"
#include "tests/support/BmpWriter.h"

#include "imaging/bmp/PixelConversion.h"

#include <gtest/gtest.h>

namespace quarnel::test {
namespace {

struct FormatCase {
    std::string Name;
    std::uint16_t BitCount;
    std::uint32_t Compression;
    std::vector<std::uint32_t> Masks;
    std::size_t ColorCount;
    TPixelFormat Expected;
};

const std::vector<FormatCase> kFormats = {
    {"1bit", 1, BI_RGB, {}, 2, TPixelFormat::pf1bit},
    {"2bit", 2, BI_RGB, {}, 4, TPixelFormat::pfCustom},
    {"4bit", 4, BI_RGB, {}, 16, TPixelFormat::pf4bit},
    {"8bit", 8, BI_RGB, {}, 256, TPixelFormat::pf8bit},
    {"16bit_plain", 16, BI_RGB, {}, 0, TPixelFormat::pf15bit},
    {"16bit_565", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 0, TPixelFormat::pf16bit},
    {"16bit_555_masks", 16, BI_BITFIELDS, {0x7C00, 0x03E0, 0x001F}, 0, TPixelFormat::pfCustom},
    {"16bit_444_masks", 16, BI_BITFIELDS, {0x0F00, 0x00F0, 0x000F}, 0, TPixelFormat::pfCustom},
    {"24bit", 24, BI_RGB, {}, 0, TPixelFormat::pf24bit},
    {"32bit_plain", 32, BI_RGB, {}, 0, TPixelFormat::pf32bit},
    {"32bit_standard_masks", 32, BI_BITFIELDS, {0xFF0000, 0xFF00, 0xFF}, 0, TPixelFormat::pfCustom},
    {"32bit_101010_masks",
     32,
     BI_BITFIELDS,
     {0x3FF00000, 0xFFC00, 0x3FF},
     0,
     TPixelFormat::pfCustom},
};

struct Variant {
    FormatCase Format;
    std::uint32_t HeaderSize;
    int Height; // negative: top-down
};

std::vector<Variant> AllVariants() {
    std::vector<Variant> variants;
    for (const FormatCase& format : kFormats) {
        for (const std::uint32_t headerSize : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u}) {
            for (const int height : {3, -3}) {
                // Core and OS/2 2.x headers have neither bit fields nor top-down rows.
                const bool os2 = headerSize == 12 || headerSize == 16 || headerSize == 64;
                if (os2 && (format.Compression != BI_RGB || height < 0)) {
                    continue;
                }
                variants.push_back({format, headerSize, height});
            }
        }
    }
    return variants;
}

std::string VariantName(const ::testing::TestParamInfo<Variant>& row) {
    const Variant& v = row.param;
    return v.Format.Name + "_header" + std::to_string(v.HeaderSize) +
           (v.Height < 0 ? "_topdown" : "_bottomup");
}

std::uint32_t PixelValue(int x, int y, int bitCount) {
    const std::uint32_t v = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^
                            static_cast<std::uint32_t>(y + 1) * 0x85EBCA6Bu;
    return bitCount == 32 ? v : v & ((1u << bitCount) - 1);
}

class BmpFormatTest : public ::testing::TestWithParam<Variant> {};

TEST_P(BmpFormatTest, HoldsTheRowsAsStoredWithTheirDescription) {
    const Variant& v = GetParam();
    constexpr int kWidth = 5; // rows need padding at every bit count
    const auto value = [&](int x, int y) { return PixelValue(x, y, v.Format.BitCount); };

    BmpLayout layout;
    layout.HeaderSize = v.HeaderSize;
    layout.Width = kWidth;
    layout.Height = v.Height;
    layout.BitCount = v.Format.BitCount;
    layout.Compression = v.Format.Compression;
    layout.Masks = v.Format.Masks;
    layout.Colors = DistinctColors(v.Format.ColorCount);
    layout.Pixels = PackPixels(kWidth, v.Height, v.Format.BitCount, value);
    const auto image = ReadImage(WriteBmp(layout));

    ASSERT_NE(image, nullptr);
    EXPECT_EQ(FormatName(image->PixelFormat()), std::string(FormatName(v.Format.Expected)));
    EXPECT_EQ(image->HandleType, TBitmapHandleType::bmDIB);
    EXPECT_EQ(image->Width, kWidth);
    EXPECT_EQ(image->AbsHeight(), 3);
    EXPECT_EQ(image->BitCount, v.Format.BitCount);
    EXPECT_EQ(image->Compression, v.Format.Compression);
    EXPECT_EQ(image->Colors, layout.Colors);
    if (v.Format.Compression == BI_BITFIELDS) {
        EXPECT_EQ(std::vector<std::uint32_t>(image->Masks, image->Masks + 3), v.Format.Masks);
    }
    EXPECT_EQ(RowsTopDown(*image), PackPixels(kWidth, -3, v.Format.BitCount, value));
}

INSTANTIATE_TEST_SUITE_P(AllFormats, BmpFormatTest, ::testing::ValuesIn(AllVariants()),
                         VariantName);

TEST(BmpHeaderTest, LargerHeadersCarryTheirFieldsPastTheMasks) {
    for (const std::uint32_t headerSize : {108u, 124u}) {
        SCOPED_TRACE(headerSize);
        BmpLayout layout;
        layout.HeaderSize = headerSize;
        layout.BitCount = 32;
        layout.Compression = BI_BITFIELDS;
        layout.Masks = {0xFF0000, 0xFF00, 0xFF};
        layout.HeaderExtra = {0x00, 0x00, 0x00, 0xFF,
                              'B',  'G',  'R',  's'}; // alpha mask, colour space
        layout.Pixels = {1, 2, 3, 4};
        const auto image = ReadImage(WriteBmp(layout));

        std::vector<std::uint8_t> expected = layout.HeaderExtra;
        expected.resize(headerSize - 52, 0);
        EXPECT_EQ(image->HeaderExtra, expected);
    }
}

TEST(BmpHeaderTest, AlphaBitFieldsReadAsBitFieldsWithoutTheAlpha) {
    for (const std::uint32_t headerSize : {40u, 56u, 124u}) {
        SCOPED_TRACE(headerSize);
        BmpLayout layout;
        layout.HeaderSize = headerSize;
        layout.Width = 2;
        layout.BitCount = 32;
        layout.Compression = 6; // BI_ALPHABITFIELDS
        layout.Masks = {0xFF0000, 0xFF00, 0xFF};
        if (headerSize == 40) {
            layout.Masks.push_back(0xFF000000); // the fourth mask follows the header
        } else {
            layout.HeaderExtra = {0, 0, 0, 0xFF};
        }
        layout.Pixels = {0x30, 0x20, 0x10, 0x80, 0x33, 0x22, 0x11, 0x00};
        const auto image = ReadImage(WriteBmp(layout));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Compression, BI_BITFIELDS);
        EXPECT_EQ(image->PixelFormat(), TPixelFormat::pfCustom);
        EXPECT_TRUE(CheckPicture(*image, [](int x, int) {
            return x == 0 ? TColor{0x10, 0x20, 0x30} : TColor{0x11, 0x22, 0x33};
        }));
    }
}

TEST(BmpHeaderTest, FilesWithoutTheFileHeaderReadAsTheSamePicture) {
    BmpLayout plain;
    plain.Width = 5;
    plain.Height = 3;
    plain.BitCount = 8;
    plain.Colors = DistinctColors(256);
    plain.Pixels = PackPixels(5, 3, 8, [](int x, int y) { return x * 3 + y * 40; });
    BmpLayout core = plain;
    core.HeaderSize = 12;
    BmpLayout v5 = plain;
    v5.HeaderSize = 124;
    BmpLayout rle = plain;
    rle.Compression = BI_RLE8;
    rle.Pixels = PackRle(5, 3, 8, [](int x, int y) { return x * 3 + y * 40; });
    for (const BmpLayout& layout : {plain, core, v5, rle}) {
        SCOPED_TRACE(layout.HeaderSize);
        const auto file = WriteBmp(layout);
        const auto expected = ReadImage(file);
        const auto headerless = ReadImage(std::vector<std::uint8_t>(file.begin() + 14, file.end()));
        ASSERT_NE(headerless, nullptr);
        EXPECT_EQ(RowsTopDown(*ConvertTo24Bit(*headerless)),
                  RowsTopDown(*ConvertTo24Bit(*expected)));
    }
}

TEST(BmpHeaderTest, CoreAndStandardHeadersGiveTheSameColours) {
    const auto index = [](int x, int y) {
        return static_cast<std::uint32_t>(x * 16 + y * 3) & 0xFF;
    };
    BmpLayout layout;
    layout.Width = 16;
    layout.Height = 16;
    layout.BitCount = 8;
    layout.Colors = DistinctColors(256);
    layout.Pixels = PackPixels(16, 16, 8, index);
    const auto standard = ReadImage(WriteBmp(layout));
    layout.HeaderSize = 12;
    const auto core = ReadImage(WriteBmp(layout));

    EXPECT_EQ(core->PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(core->Colors, standard->Colors);
    EXPECT_EQ(RowsTopDown(*core), RowsTopDown(*standard));
    EXPECT_TRUE(
        CheckPicture(*core, [&](int x, int y) { return ColorOf(layout.Colors[index(x, y)]); }));
}

TEST(BmpHeaderTest, CoreHeaderColoursAreWidenedWithAZeroFourthByte) {
    BmpLayout layout;
    layout.HeaderSize = 12;
    layout.BitCount = 1;
    layout.Colors = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    layout.Pixels = {0x80, 0, 0, 0};
    const auto image = ReadImage(WriteBmp(layout));
    EXPECT_EQ(image->Colors, layout.Colors);
    EXPECT_TRUE(CheckPicture(*image, [](int, int) { return TColor{6, 5, 4}; }));
}

TEST(BmpHeaderTest, ColourTableAboveEightBitsBecomesTheDisplayPalette) {
    BmpLayout layout;
    layout.Width = 2;
    layout.BitCount = 24;
    layout.Colors = DistinctColors(3);
    layout.Pixels = PackPixels(2, 1, 24, [](int x, int) { return x == 0 ? 0x102030u : 0xA0B0C0u; });
    const auto image = ReadImage(WriteBmp(layout));

    EXPECT_EQ(image->PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(image->Colors, layout.Colors);
    EXPECT_TRUE(CheckPicture(*image, [](int x, int) {
        return x == 0 ? TColor{0x10, 0x20, 0x30} : TColor{0xA0, 0xB0, 0xC0};
    }));
}

TEST(BmpHeaderTest, ColourCountsBelowTheDefaultReadOnlyThatMany) {
    // Two entries for an 8-bit picture: the pixels begin right after them.
    BmpLayout layout;
    layout.Width = 4;
    layout.BitCount = 8;
    layout.Colors = DistinctColors(2);
    layout.Pixels = {1, 0, 1, 0};
    const auto image = ReadImage(WriteBmp(layout));
    EXPECT_EQ(image->Colors.size(), 2u);
    EXPECT_EQ(RowsTopDown(*image), layout.Pixels);
}

TEST(BmpHeaderTest, PlainPicturesInLargerHeadersIgnoreTheMaskFields) {
    BmpLayout layout;
    layout.HeaderSize = 108;
    layout.BitCount = 32;
    layout.Masks = {0xFF, 0xFF00, 0xFF0000}; // would swap red and blue if they counted
    layout.Pixels = {0x30, 0x20, 0x10, 0x00};
    const auto image = ReadImage(WriteBmp(layout));
    EXPECT_EQ(image->PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_TRUE(CheckPicture(*image, [](int, int) { return TColor{0x10, 0x20, 0x30}; }));
}

} // namespace
} // namespace quarnel::test
