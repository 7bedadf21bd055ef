// SPDX-License-Identifier: MIT
// Run-length pictures: every code of both schemes, and codes that do not fit the picture or the
// data.
#include "tests/imaging/bmp/BmpTesting.h"
#include "tests/support/BmpWriter.h"

#include <gtest/gtest.h>

#include <optional>

namespace quarnel::test {
namespace {

// Tests decoding of run-length BMP pixel data. Each RleCase gives a code stream that is written as
// the pixels of a BMP with the 16-colour kPalette. The picture's width and height come from the
// expected rows, and the picture read back is compared pixel by pixel through Expected. The
// parameterised test also requires a device-format picture with no colour table. SizeImage, when
// set, is written as the header's data size and so limits how many code bytes are decoded. Two
// further tests cover the 24-bit scheme in an OS/2 header and a long stream over a 600 × 40
// picture.
struct RleCase {
    std::string Name;
    std::uint32_t Compression;
    std::vector<std::uint8_t> Codes;
    // Top row first: a hexadecimal digit is that colour-table entry, "." a pixel the codes skip,
    // which shows entry 0 as a new picture of all bits zero would, "_" black.
    std::vector<std::string> Expected;
    std::optional<std::uint32_t> SizeImage = std::nullopt;
};

// Entry 0 is also the colour that pixels skipped by the codes show.
const std::vector<TRGBQuad> kPalette = DistinctColors(16);

// Rows are indexed from the top, and only lowercase hexadecimal is read: '0' to '9' give 0 to 9,
// and 'a' to 'f' give 10 to 15.
TColor Expected(const std::vector<std::string>& rows, int x, int y) {
    const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    if (c == '_') {
        // A value-initialised TColor, every channel zero.
        return {};
    }
    if (c == '.') {
        return ColorOf(kPalette[0]);
    }
    const int index = c <= '9' ? c - '0' : c - 'a' + 10;
    return ColorOf(kPalette[static_cast<std::size_t>(index)]);
}

// Codes fill the picture from the bottom row up. In rle8_runs, 3 1 paints three pixels of entry 1
// and 1 2 one pixel of entry 2 on the bottom row, and 0 0 ends the line. Then 4 5 fills the middle
// row, 0 0 ends it, 2 7 paints two pixels on the top row and 0 1 ends the bitmap. In rle8_delta, 0
// 2 2 1 moves two right and one up from x 1, to x 3 of the middle row. In
// rle8_data_size_limits_codes, a size of 2 leaves only the first run.
const std::vector<RleCase> kRleCases = {
    // 8 bits, pictures 4 × 3.
    {"rle8_runs", BI_RLE8, {3, 1, 1, 2, 0, 0, 4, 5, 0, 0, 2, 7, 0, 1}, {"77..", "5555", "1112"}},
    {"rle8_end_of_line", BI_RLE8, {1, 3, 0, 0, 2, 4, 0, 1}, {"....", "44..", "3..."}},
    {"rle8_end_of_bitmap", BI_RLE8, {2, 1, 0, 1, 2, 2}, {"....", "....", "11.."}},
    {"rle8_delta", BI_RLE8, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}, {"....", "...2", "1..."}},
    {"rle8_absolute_odd_padded", BI_RLE8, {0, 3, 1, 2, 3, 0, 1, 4, 0, 1}, {"....", "....", "1234"}},
    {"rle8_absolute_even", BI_RLE8, {0, 4, 5, 6, 7, 8, 0, 0, 1, 9, 0, 1}, {"....", "9...", "5678"}},
    {"rle8_run_past_row_end_dropped",
     BI_RLE8,
     {6, 1, 1, 2, 0, 0, 1, 3, 0, 1},
     {"....", "3...", "1111"}},
    {"rle8_absolute_past_row_end",
     BI_RLE8,
     {0, 5, 1, 2, 3, 4, 5, 0, 1, 6, 0, 0, 1, 7, 0, 1},
     {"....", "7...", "1234"}},
    {"rle8_delta_past_right_edge",
     BI_RLE8,
     {0, 2, 9, 1, 1, 1, 0, 0, 1, 2, 0, 1},
     {"2...", "....", "...."}},
    {"rle8_delta_past_top", BI_RLE8, {1, 3, 0, 2, 0, 5, 1, 1}, {"....", "....", "3..."}},
    {"rle8_end_of_line_past_top",
     BI_RLE8,
     {1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1, 4},
     {"3...", "2...", "1..."}},
    {"rle8_no_end_code", BI_RLE8, {2, 5}, {"....", "....", "55.."}},
    {"rle8_absolute_past_data", BI_RLE8, {1, 1, 0, 5, 2, 3}, {"....", "....", "123."}},
    {"rle8_code_cut_in_half", BI_RLE8, {2, 1, 3}, {"....", "....", "11.."}},
    {"rle8_delta_cut_off", BI_RLE8, {1, 1, 0, 2, 1}, {"....", "....", "1..."}},
    {"rle8_index_past_table_black",
     BI_RLE8,
     {1, 200, 1, 1, 1, 0xFF, 1, 2, 0, 1},
     {"....", "....", "_1_2"}},
    {"rle8_data_size_limits_codes", BI_RLE8, {2, 1, 2, 2, 0, 1}, {"....", "....", "11.."}, 2},
    {"rle8_no_codes", BI_RLE8, {}, {"....", "....", "...."}},
    // 4 bits, pictures 8 × 2.
    {"rle4_runs_alternate_nibbles",
     BI_RLE4,
     {3, 0x12, 0, 0, 4, 0x34, 0, 1},
     {"3434....", "121....."}},
    {"rle4_absolute_even_bytes",
     BI_RLE4,
     {0, 3, 0x56, 0x70, 1, 0x90, 0, 1},
     {"........", "5679...."}},
    {"rle4_absolute_odd_bytes_padded",
     BI_RLE4,
     {0, 5, 0x12, 0x34, 0x50, 0, 2, 0xAB, 0, 1},
     {"........", "12345ab."}},
    {"rle4_run_past_row_end_dropped", BI_RLE4, {10, 0x12, 0, 1}, {"........", "12121212"}},
    {"rle4_absolute_past_data", BI_RLE4, {0, 6, 0x12}, {"........", "12......"}},
    {"rle4_delta", BI_RLE4, {1, 0x10, 0, 2, 3, 1, 1, 0x20, 0, 1}, {"....2...", "1......."}},
    {"rle4_end_of_line", BI_RLE4, {2, 0xFF, 0, 0, 1, 0xE0, 0, 1}, {"e.......", "ff......"}},
};

// At 4 bits a run's byte gives two alternating indices, so 3 0x12 paints 1, 2, 1. In
// rle4_absolute_odd_bytes_padded, 0 5 takes five nibbles from three bytes, and one zero byte pads
// them to an even count before the run 2 0xAB.
class RleTest : public ::testing::TestWithParam<RleCase> {};

TEST_P(RleTest, DecodesIntoADevicePicture) {
    const RleCase& c = GetParam();
    BmpLayout layout;
    // The picture's size comes from the expected rows: 4 × 3 for the 8-bit cases and 8 × 2 for the
    // 4-bit ones.
    layout.Width = static_cast<int>(c.Expected[0].size());
    layout.Height = static_cast<int>(c.Expected.size());
    layout.BitCount = c.Compression == BI_RLE8 ? 8 : 4;
    layout.Compression = c.Compression;
    layout.Colors = kPalette;
    layout.Pixels = c.Codes;
    layout.SizeImage = c.SizeImage;
    const auto image = ReadImage(WriteBmp(layout));

    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->PixelFormat(), TPixelFormat::pfDevice);
    EXPECT_EQ(image->HandleType, TBitmapHandleType::bmDDB);
    // No colour table is kept, although the file carries one.
    EXPECT_TRUE(image->Colors.empty());
    EXPECT_EQ(image->Width, layout.Width);
    EXPECT_EQ(image->AbsHeight(), layout.Height);
    EXPECT_TRUE(CheckPicture(*image, [&](int x, int y) { return Expected(c.Expected, x, y); }));
}

INSTANTIATE_TEST_SUITE_P(AllCodes, RleTest, ::testing::ValuesIn(kRleCases),
                         [](const auto& row) { return row.param.Name; });

// OS/2's 24-bit scheme: runs and absolute pixels of blue, green, red; skipped pixels stay black.
TEST(RleFileTest, TwentyFourBitCodesHoldTheirColours) {
    std::vector<std::uint8_t> codes;
    const auto append = [&](std::initializer_list<std::uint8_t> bytes) {
        codes.insert(codes.end(), bytes);
    };
    // Writes a palette colour as blue, green, red bytes, the order these codes hold.
    const auto colour = [&](std::size_t i) {
        append({kPalette[i].Blue, kPalette[i].Green, kPalette[i].Red});
    };
    append({2}); // a run of two
    colour(1);
    append({0, 2, 1, 1, 1}); // delta one right, one up; a run of one
    colour(5);
    append({0, 0, 0, 3}); // end of line; three pixels as they are, padded to a word
    colour(2);
    colour(3);
    colour(4);
    append({0, 0, 1}); // the padding; end of bitmap
    BmpLayout layout;
    layout.HeaderSize = 64;
    layout.Width = 4;
    layout.Height = 3;
    layout.BitCount = 24;
    layout.Compression = 4; // run-length 24 bits in an OS/2 2.x header
    layout.Pixels = codes;
    const auto image = ReadImage(WriteBmp(layout));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->PixelFormat(), TPixelFormat::pfDevice);
    // The run of two pixels of colour 1 fills the left half of the bottom row. The delta reaches x
    // 3 of the middle row for colour 5. After the end of line, the three absolute pixels (nine
    // bytes plus one pad byte) start the top row.
    const std::vector<std::string> expected = {"234_", "___5", "11__"};
    EXPECT_TRUE(CheckPicture(*image, [&](int x, int y) { return Expected(expected, x, y); }));
}

TEST(RleFileTest, RunsAreCodedAgainstTheWholePicture) {
    // A long stream: one run per row over a wide picture, rows counted from the bottom.
    constexpr int kWidth = 600;
    constexpr int kHeight = 40;
    std::vector<std::uint8_t> codes;
    for (int line = 0; line < kHeight; ++line) {
        for (int x = 0; x < kWidth; x += 200) {
            codes.insert(codes.end(), {200, static_cast<std::uint8_t>((line + x / 200) % 16)});
        }
        // 0 0 ends each line, and the final 0 1 ends the bitmap: 40 × 8 + 2 = 322 bytes in all.
        codes.insert(codes.end(), {0, 0});
    }
    codes.insert(codes.end(), {0, 1});
    BmpLayout layout;
    layout.Width = kWidth;
    layout.Height = kHeight;
    layout.BitCount = 8;
    layout.Compression = BI_RLE8;
    layout.Colors = kPalette;
    layout.Pixels = codes;
    const auto image = ReadImage(WriteBmp(layout));
    EXPECT_TRUE(CheckPicture(*image, [](int x, int y) {
        const int line = kHeight - 1 - y;
        return ColorOf(kPalette[static_cast<std::size_t>((line + x / 200) % 16)]);
    }));
}

} // namespace
} // namespace quarnel::test
