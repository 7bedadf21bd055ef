// SPDX-License-Identifier: MIT
#include "pictures/formats/cut/CUTGraphic.h"

#include "pictures/formats/cut/CutFile.h"
#include "pictures/picture/Picture.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/formats/BitmapPixels.h"
#include "tests/support/formats/CutWriter.h"
#include "tests/support/formats/FieldPatch.h"
#include "tests/support/formats/PictureLoad.h"
#include "tests/support/formats/ReaderChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace quarnel::test {
namespace {

// Without a palette file, greys run from black at 0 to white at the highest index used.
KnownPicture InGreys(IndexedPicture picture) {
    // Finds the highest index the pixels use, then makes entry i the grey round(min(i, highest) *
    // 255 / highest). With highest 15, index 5 gives 85, and entries above 15 clamp to white. When
    // highest is 0 every entry is black, which avoids the division by zero.
    int highest = 0;
    for (const auto index : picture.Indices) {
        highest = std::max<int>(highest, index);
    }
    for (int i = 0; i < static_cast<int>(picture.Palette.size()); ++i) {
        const auto grey = static_cast<std::uint8_t>(
            highest == 0 ? 0 : std::lround(std::min(i, highest) * 255.0 / highest));
        picture.Palette[static_cast<std::size_t>(i)] = TRGBQuad{grey, grey, grey, 0};
    }
    return picture.Colors();
}

// Covers 200 colours, a 300-wide picture with two colours, and a 1 by 1 picture whose only index
// is 0, so all three shapes of the grey ramp are checked.
TEST(CutRead, WithoutAPaletteFileShowsTheIndicesAsGreys) {
    for (const auto& [width, height, colors] :
         {std::tuple{7, 5, 200}, std::tuple{300, 3, 2}, std::tuple{1, 1, 1}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const IndexedPicture picture = IndexedPattern(width, height, colors);
        TCUTGraphic graphic;
        LoadBytes(graphic, WriteCut(picture));
        ASSERT_EQ(graphic.Width(), width);
        ASSERT_EQ(graphic.Height(), height);
        EXPECT_EQ(graphic.PixelFormat(), TPixelFormat::pf8bit);
        EXPECT_TRUE(PixelsMatch(graphic, InGreys(picture).Expected()));
    }
}

// CutName and PaletteName are the two files written side by side in one directory. Colors sizes
// the palette, and MaxValue is the largest component value the palette file is written with.
struct PaletteCase {
    const char* Name;
    const char* CutName;
    const char* PaletteName;
    int Colors;
    std::uint16_t MaxValue;
};

class CutWithPaletteFile : public testing::TestWithParam<PaletteCase> {};

TEST_P(CutWithPaletteFile, TakesItsColoursFromThePaletteBesideIt) {
    const PaletteCase& c = GetParam();
    IndexedPicture picture = IndexedPattern(9, 4, c.Colors);
    // Reduces every component modulo MaxValue + 1 so that it fits the palette's range. With
    // MaxValue 63, 200 becomes 200 % 64 = 8.
    for (auto& color : picture.Palette) {
        color = TRGBQuad{static_cast<std::uint8_t>(color.Blue % (c.MaxValue + 1)),
                         static_cast<std::uint8_t>(color.Green % (c.MaxValue + 1)),
                         static_cast<std::uint8_t>(color.Red % (c.MaxValue + 1)), 0};
    }
    // The picture is loaded by path rather than from a stream, so the reader can look for the
    // palette file beside it.
    TempDir dir;
    WriteFile(dir.File(c.CutName), WriteCut(picture));
    WriteFile(dir.File(c.PaletteName), WriteHaloPalette(picture.Palette, c.MaxValue));
    TCUTGraphic graphic;
    graphic.LoadFromFile(dir.File(c.CutName));
    // The reader is expected to stretch 0..MaxValue onto 0..255. With MaxValue 63, 8 gives
    // round(32.4) = 32, and with MaxValue 255 values are unchanged.
    const auto scaled = [&](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::lround(v * 255.0 / c.MaxValue));
    };
    for (auto& color : picture.Palette) {
        color = TRGBQuad{scaled(color.Blue), scaled(color.Green), scaled(color.Red), 0};
    }
    EXPECT_TRUE(PixelsMatch(graphic, picture.Colors().Expected()));
}

// The cases cover 8-bit and 6-bit palette values, a full 256-entry palette and upper-case
// DOS-style file names.
INSTANTIATE_TEST_SUITE_P(PaletteFiles, CutWithPaletteFile,
                         testing::Values(PaletteCase{"EightBitValues", "pic.cut", "pic.pal", 16,
                                                     255},
                                         PaletteCase{"SixBitValues", "pic.cut", "pic.pal", 16, 63},
                                         PaletteCase{"ManyBlocks", "pic.cut", "pic.pal", 256, 255},
                                         PaletteCase{"DosNames", "PIC.CUT", "PIC.PAL", 40, 255}),
                         [](const auto& row) { return std::string(row.param.Name); });

// The four palette files are foreign bytes, a good palette cut to 60 bytes, a good one with its
// type byte set to 'X', and an empty file. Each must fall back to the same greys as when no
// palette file exists.
TEST(CutWithPaletteFile, ABadOrShortPaletteFileGivesGreys) {
    const IndexedPicture picture = IndexedPattern(9, 4, 16);
    const auto goodPalette = WriteHaloPalette(picture.Palette, 255);
    const auto wrongType = WithU8(goodPalette, cut::kPaletteTypeOffset, 'X');
    for (const auto& palette :
         {std::vector<std::uint8_t>{'n', 'o', 'p', 'e'}, Truncated(goodPalette, 60), wrongType,
          std::vector<std::uint8_t>{}}) {
        TempDir dir;
        WriteFile(dir.File("pic.cut"), WriteCut(picture));
        WriteFile(dir.File("pic.pal"), palette);
        TCUTGraphic graphic;
        graphic.LoadFromFile(dir.File("pic.cut"));
        EXPECT_TRUE(PixelsMatch(graphic, InGreys(picture).Expected()));
    }
}

// Loading through TPicture must choose TCUTGraphic by extension and still find the palette beside
// the file; its Bitmap() view is compared with the palette colours.
TEST(CutWithPaletteFile, ThePictureLoaderFindsThePaletteToo) {
    IndexedPicture picture = IndexedPattern(9, 4, 16);
    TempDir dir;
    WriteFile(dir.File("pic.cut"), WriteCut(picture));
    WriteFile(dir.File("pic.pal"), WriteHaloPalette(picture.Palette, 255));
    TPicture loaded;
    loaded.LoadFromFile(dir.File("pic.cut"));
    ASSERT_NE(dynamic_cast<TCUTGraphic*>(loaded.Graphic()), nullptr);
    EXPECT_TRUE(PixelsMatch(loaded.Bitmap(), picture.Colors().Expected()));
}

// A valid 4 by 3, 16-colour file, used as the picture held before each bad file and for the
// registration check.
std::vector<std::uint8_t> Good() {
    return WriteCut(IndexedPattern(4, 3, 16));
}

// Claims 65535 by 65535 pixels in a file that only holds a 4 by 3 picture, so the reader must
// refuse it as too large before decoding.
std::vector<std::uint8_t> Huge() {
    return WithU16LE(WithU16LE(Good(), cut::kWidthOffset, 0xFFFF), cut::kHeightOffset, 0xFFFF);
}

// A 2-pixel picture whose only row holds the given codes.
std::vector<std::uint8_t> OneRow(std::vector<std::uint8_t> codes) {
    // The codes follow the fixed bytes unchanged. codes.size() is stored in a single byte, so
    // callers must pass fewer than 256 codes.
    const std::uint8_t header[] = {2, 0, 1, 0, 0, 0, static_cast<std::uint8_t>(codes.size()), 0};
    codes.insert(codes.begin(), std::begin(header), std::end(header));
    return codes;
}

struct BadCase {
    const char* Name;
    std::vector<std::uint8_t> File;
    const char* Message;
};

class CutRefused : public testing::TestWithParam<BadCase> {};

TEST_P(CutRefused, WithItsMessageKeepingThePreviousPicture) {
    TCUTGraphic graphic;
    EXPECT_TRUE(RefusedKeepingPicture(graphic, Good(), GetParam().File, GetParam().Message));
}

// The three OneRow cases hold codes that overrun the 2-pixel row or never end it, and all are
// "Invalid". An empty file here counts as "Truncated", unlike in the Autodesk reader.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, CutRefused,
    testing::Values(
        BadCase{"Bmp", WriteBmp24(4, 3, [](int, int) { return TColor{}; }), "Invalid CUT file."},
        BadCase{"Empty", {}, "Truncated CUT file."},
        BadCase{"ShortHeader", Truncated(Good(), cut::kHeaderSize - 1), "Truncated CUT file."},
        BadCase{"ZeroWidth", WithU16LE(Good(), cut::kWidthOffset, 0), "Invalid CUT file."},
        BadCase{"ZeroHeight", WithU16LE(Good(), cut::kHeightOffset, 0), "Invalid CUT file."},
        BadCase{"RunPastTheRowEnd", OneRow({0x83, 7, 0}), "Invalid CUT file."},
        BadCase{"CopyPastTheRowEnd", OneRow({3, 1, 2, 3, 0}), "Invalid CUT file."},
        BadCase{"RowWithoutEndCode", OneRow({2, 1, 2}), "Invalid CUT file."},
        BadCase{"LargerThanTheFileCouldHold", Huge(), "CUT image too large."}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST(CutTruncated, KeepsTheRowsThatWereStoredAndLeavesTheRestIndexZero) {
    const IndexedPicture picture = IndexedPattern(6, 5, 16);
    const auto file = WriteCut(picture);
    // Cut after the first code of the last row.
    std::size_t lastRow = cut::kHeaderSize;
    for (int y = 0; y < 4; ++y) {
        lastRow += 2 + (file[lastRow] | file[lastRow + 1] << 8);
    }
    TCUTGraphic graphic;
    // Keeps the last row's two-byte count and one code byte. Row 3 is stored whole, and row 4 must
    // come out as index 0 throughout.
    LoadBytes(graphic, Truncated(file, lastRow + 3));
    ASSERT_EQ(graphic.Width(), 6);
    ASSERT_EQ(graphic.Height(), 5);
    for (int x = 0; x < 6; ++x) {
        // Indices are read straight from ScanLine, so this checks stored palette indices, not
        // colours.
        EXPECT_EQ(graphic.ScanLine(3)[x], picture.Index(x, 3));
        EXPECT_EQ(graphic.ScanLine(4)[x], 0);
    }
}

// The upper-case ".CUT" case checks that the extension match ignores case.
TEST(CutRegistration, TheExtensionLoadsACutGraphicThatIsTheBitmapView) {
    ExpectLoadsAsBitmapSubclass<TCUTGraphic>(Good(), {"a.cut", "B.CUT"});
}

} // namespace
} // namespace quarnel::test
