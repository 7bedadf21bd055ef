// SPDX-License-Identifier: MIT
// The change of every stored pixel format to 24-bit blue, green, red rows.
#include "tests/imaging/bmp/BmpTesting.h"
#include "tests/support/BmpWriter.h"

#include "imaging/bmp/PixelConversion.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarnel::test {
namespace {

// Builds BMP files for each stored pixel format with BmpLayout, PackPixels and WriteBmp, reads
// them back with ReadImage, and checks the colours they give at 24 bits. The parameterised test
// writes each case as two rows, first in order and then reversed, once bottom-up and once
// top-down. It converts them with ConvertTo24Bit and compares every pixel with CheckPixel. A
// second test sweeps widths at 1, 4 and 8 bits per index, and a third checks
// TBitmap::SetPixelFormat. Every palette is a slice of the one shared table kColors.
constexpr TColor kBlack{0, 0, 0};
constexpr TColor kWhite{255, 255, 255};
constexpr TColor kRed{255, 0, 0};
constexpr TColor kGreen{0, 255, 0};
constexpr TColor kBlue{0, 0, 255};

// Every case takes its palette from the start of this table, so entry i of a palette of any size
// is Entry(i).
const std::vector<TRGBQuad> kColors = DistinctColors(256);
TColor Entry(std::size_t i) {
    return ColorOf(kColors[i]);
}
std::vector<TRGBQuad> Table(std::size_t count) {
    // Takes the first count entries; count must be at most 256, the size of kColors.
    return {kColors.begin(), kColors.begin() + static_cast<long>(count)};
}

// One stored format and one row of pixels. Masks go to the layout as they stand and are empty for
// BI_RGB. PackPixels stores each entry of Values at BitCount bits, and Expected holds the colour
// wanted for the value at the same index.
struct ConversionCase {
    std::string Name;
    std::uint16_t BitCount;
    std::uint32_t Compression;
    std::vector<std::uint32_t> Masks;
    std::vector<TRGBQuad> Colors;
    std::vector<std::uint32_t> Values; // one row of stored pixel values
    std::vector<TColor> Expected;
};

// Channels widen as value * 255 / maximum, rounded: 16 of 31 gives 132, 32 of 63 gives 130.
const std::vector<ConversionCase> kCases = {
    {"1bit",
     1,
     BI_RGB,
     {},
     Table(2),
     {0, 1, 1, 0, 1, 0, 0, 1, 1},
     {Entry(0), Entry(1), Entry(1), Entry(0), Entry(1), Entry(0), Entry(0), Entry(1), Entry(1)}},
    {"1bit_index_past_table", 1, BI_RGB, {}, Table(1), {0, 1}, {Entry(0), kBlack}},
    {"4bit",
     4,
     BI_RGB,
     {},
     Table(16),
     {0, 15, 7, 8, 1},
     {Entry(0), Entry(15), Entry(7), Entry(8), Entry(1)}},
    {"4bit_index_past_table", 4, BI_RGB, {}, Table(3), {2, 3, 15}, {Entry(2), kBlack, kBlack}},
    {"8bit", 8, BI_RGB, {}, Table(256), {0, 128, 255}, {Entry(0), Entry(128), Entry(255)}},
    {"8bit_index_past_table", 8, BI_RGB, {}, Table(10), {9, 10, 255}, {Entry(9), kBlack, kBlack}},
    {"15bit",
     16,
     BI_RGB,
     {},
     {},
     {0x0000, 0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x4210, 0x0421, 0x8000},
     {kBlack, kWhite, kRed, kGreen, kBlue, {132, 132, 132}, {8, 8, 8}, kBlack}},
    {"16bit_565",
     16,
     BI_BITFIELDS,
     {0xF800, 0x07E0, 0x001F},
     {},
     {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410, 0x0000},
     {kWhite, kRed, kGreen, kBlue, {132, 130, 132}, kBlack}},
    {"16bit_1_10_5",
     16,
     BI_BITFIELDS,
     {0x8000, 0x7FE0, 0x001F},
     {},
     {0x8000, 0x7FE0, 0x4000, 0x001F},
     {kRed, kGreen, {0, 128, 0}, kBlue}},
    {"16bit_zero_mask", 16, BI_BITFIELDS, {0, 0x07E0, 0x001F}, {}, {0xFFFF}, {{0, 255, 255}}},
    {"16bit_scattered_mask",
     16,
     BI_BITFIELDS,
     {0x0005, 0, 0},
     {},
     {0x5, 0x1, 0x2},
     {{255, 0, 0}, {51, 0, 0}, kBlack}},
    {"24bit", 24, BI_RGB, {}, {}, {0x102030, 0xFFFFFF}, {{0x10, 0x20, 0x30}, kWhite}},
    {"24bit_with_palette", 24, BI_RGB, {}, Table(4), {0x000001}, {{0, 0, 1}}},
    {"32bit_fourth_byte_ignored",
     32,
     BI_RGB,
     {},
     {},
     {0x99102030, 0xFF000000, 0x00FFFFFF},
     {{0x10, 0x20, 0x30}, kBlack, kWhite}},
    {"32bit_standard_masks",
     32,
     BI_BITFIELDS,
     {0xFF0000, 0xFF00, 0xFF},
     {},
     {0x00102030, 0xFFABCDEF},
     {{0x10, 0x20, 0x30}, {0xAB, 0xCD, 0xEF}}},
    {"32bit_swapped_masks",
     32,
     BI_BITFIELDS,
     {0xFF, 0xFF00, 0xFF0000},
     {},
     {0x00102030},
     {{0x30, 0x20, 0x10}}},
    {"32bit_10_10_10",
     32,
     BI_BITFIELDS,
     {0x3FF00000, 0x000FFC00, 0x000003FF},
     {},
     {0x3FFFFFFF, 0x3FF00000, 0x20080200, 0xC0000000},
     {kWhite, kRed, {128, 128, 128}, kBlack}},
    {"32bit_full_width_mask",
     32,
     BI_BITFIELDS,
     {0xFFFFFFFF, 0, 0},
     {},
     {0xFFFFFFFF, 0x80000000, 0},
     {kRed, {128, 0, 0}, kBlack}},
};

// The mask cases scale the masked bits against the mask. In 16bit_1_10_5 the value 0x4000 leaves
// 512 of 1023 in the green field, which gives 128, and 32bit_10_10_10 puts 512 in each field of
// 0x20080200. In 16bit_scattered_mask, 0x1 under the mask 0x5 is 1 of 5 and gives 51, while 0x2
// lies outside the mask and gives 0. A zero mask gives 0 for its channel.
class PixelConversionTest : public ::testing::TestWithParam<ConversionCase> {};

// Two rows: the values, then the values in reverse order.
TEST_P(PixelConversionTest, GivesEachPixelsColour) {
    const ConversionCase& c = GetParam();
    const int width = static_cast<int>(c.Values.size());
    // Row 0 reads the values in order and row 1 backwards, so at width 5 the pixel (1, 1) takes
    // value 3. Because the rows differ, a reader that swapped them fails.
    const auto at = [width](int x, int y) {
        return static_cast<std::size_t>(y == 0 ? x : width - 1 - x);
    };
    // Height 2 is stored bottom-up and -2 top-down, and both must give the same expected picture,
    // so PackPixels and CheckPixel have to agree on which row y names.
    for (const int height : {2, -2}) {
        SCOPED_TRACE(height < 0 ? "top-down" : "bottom-up");
        BmpLayout layout;
        layout.Width = width;
        layout.Height = height;
        layout.BitCount = c.BitCount;
        layout.Compression = c.Compression;
        layout.Masks = c.Masks;
        layout.Colors = c.Colors;
        layout.Pixels =
            PackPixels(width, height, c.BitCount, [&](int x, int y) { return c.Values[at(x, y)]; });
        const auto image = ReadImage(WriteBmp(layout));
        ASSERT_NE(image, nullptr);

        const auto picture24 = ConvertTo24Bit(*image);
        EXPECT_EQ(picture24->PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(picture24->HandleType, TBitmapHandleType::bmDIB);
        EXPECT_EQ(picture24->Width, width);
        // AbsHeight gives 2 for either sign of the stored height.
        EXPECT_EQ(picture24->AbsHeight(), 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < width; ++x) {
                EXPECT_TRUE(CheckPixel(*picture24, x, y, c.Expected[at(x, y)], c.Name));
            }
        }
    }
}

// The index cases expect black for an index at or past the palette's end, such as 3 in a table of
// three. Bits outside every mask, the top bit of a 15-bit pixel and the fourth byte of a BI_RGB
// 32-bit pixel are ignored, and a palette given with 24-bit pixels is not used.
INSTANTIATE_TEST_SUITE_P(AllFormats, PixelConversionTest, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return row.param.Name; });

TEST(PixelConversionWidthTest, EveryWidthUpToAWholeWordOfPixels) {
    // Bit positions inside bytes and row padding for each width, at every index size.
    for (const std::uint16_t bits : {1, 4, 8}) {
        // At 1 bit, 32 pixels fill one 32-bit word, so width 33 spills into a second.
        for (int width = 1; width <= 33; ++width) {
            SCOPED_TRACE("bits " + std::to_string(bits) + ", width " + std::to_string(width));
            const auto index = [bits](int x, int y) {
                // At 4 bits the pixel (3, 2) gives 21 % 16 = 5; the table holds 2^bits entries, so
                // every index has a colour.
                return static_cast<std::uint32_t>(x * 5 + y * 3) % (1u << bits);
            };
            BmpLayout layout;
            layout.Width = width;
            layout.Height = 3;
            layout.BitCount = bits;
            layout.Colors = Table(std::size_t{1} << bits);
            layout.Pixels = PackPixels(width, 3, bits, index);
            const auto image = ReadImage(WriteBmp(layout));
            EXPECT_TRUE(CheckPicture(*image, [&](int x, int y) { return Entry(index(x, y)); }));
        }
    }
}

TEST(PixelConversionSetTest, SetPixelFormatConvertsOnlyWhatIsNot24Bit) {
    BmpLayout layout;
    layout.Width = 3;
    layout.BitCount = 8;
    layout.Colors = Table(256);
    // Three 8-bit indices, then one byte that pads the three-byte row to four.
    layout.Pixels = {7, 8, 9, 0};
    TBitmap bitmap;
    bitmap.SetImage(ReadImage(WriteBmp(layout)));
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_TRUE(CheckPicture(*bitmap.Image(),
                             [](int x, int) { return Entry(static_cast<std::size_t>(7 + x)); }));

    // Kept so the second call can be checked for leaving the same image in place.
    const TBitmapImage* converted = bitmap.Image();
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(bitmap.Image(), converted) << "a 24-bit picture is used as it is";
}

} // namespace
} // namespace quarnel::test
