// SPDX-License-Identifier: MIT
#include "pictures/formats/autodesk/AutodeskGraphic.h"

#include "pictures/formats/autodesk/AutodeskFile.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/formats/AutodeskWriter.h"
#include "tests/support/formats/BitmapPixels.h"
#include "tests/support/formats/FieldPatch.h"
#include "tests/support/formats/PictureLoad.h"
#include "tests/support/formats/ReaderChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quarnel::test {
namespace {

// A pattern whose palette holds 6-bit components, as the files store them.
IndexedPicture SixBitPattern(int width, int height) {
    // Builds a 256-colour index pattern, then masks every palette component to its low six bits,
    // so a component of 200 is stored as 200 & 63 = 8; alpha is left at 0.
    IndexedPicture picture = IndexedPattern(width, height, 256);
    for (auto& c : picture.Palette) {
        c = TRGBQuad{static_cast<std::uint8_t>(c.Blue & 63),
                     static_cast<std::uint8_t>(c.Green & 63), static_cast<std::uint8_t>(c.Red & 63),
                     0};
    }
    return picture;
}

// Widens a 6-bit component to 8 bits by scaling 0..63 onto 0..255 and rounding to nearest, e.g. 32
// gives 32 * 255 / 63 = 129.5, which rounds to 130.
std::uint8_t To8Bits(std::uint8_t sixBits) {
    return static_cast<std::uint8_t>(std::lround(sixBits * 255.0 / 63));
}

// The picture is taken by value, so the caller's copy keeps its 6-bit palette. Only this copy is
// widened before its colours are returned as the expected result.
KnownPicture Shown(IndexedPicture picture) {
    for (auto& c : picture.Palette) {
        c = TRGBQuad{To8Bits(c.Blue), To8Bits(c.Green), To8Bits(c.Red), 0};
    }
    return picture.Colors();
}

// Each size is written by the test writer from a 6-bit palette, loaded back from memory, and
// compared pixel by pixel. The cases are a small odd size, a single pixel and a full 320 by 200
// picture.
TEST(AutodeskRead, CelsAndPicturesMatchThePicturesTheyWereWrittenFrom) {
    for (const auto& [width, height] : {std::pair{7, 5}, std::pair{1, 1}, std::pair{320, 200}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const IndexedPicture picture = SixBitPattern(width, height);
        TAutodeskGraphic graphic;
        LoadBytes(graphic, WriteAutodesk(picture));
        ASSERT_EQ(graphic.Width(), width);
        ASSERT_EQ(graphic.Height(), height);
        EXPECT_EQ(graphic.PixelFormat(), TPixelFormat::pf8bit);
        // The loaded picture must show each stored 6-bit component widened through To8Bits, not
        // the raw stored value.
        EXPECT_TRUE(PixelsMatch(graphic, Shown(picture).Expected()));
    }
}

// The reader is expected to clamp components above 63 to full intensity rather than wrap them.
// Entry 0 {64, 200, 255} becomes white, and entry 1 gives blue 63 → 255, green 0 → 0 and red 32 →
// 130.
TEST(AutodeskRead, PaletteValuesAboveSixBitsShowAtFullIntensity) {
    IndexedPicture picture = SixBitPattern(2, 1);
    // These entries are set after SixBitPattern, so the writer stores them unmasked. Pixel 0 uses
    // entry 0 and pixel 1 uses entry 1.
    picture.Indices = {0, 1};
    picture.Palette[0] = TRGBQuad{64, 200, 255, 0};
    picture.Palette[1] = TRGBQuad{63, 0, 32, 0};
    TAutodeskGraphic graphic;
    LoadBytes(graphic, WriteAutodesk(picture));
    EXPECT_EQ(PixelAt(graphic, 0, 0), (TRGBQuad{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(graphic, 1, 0), (TRGBQuad{255, 0, To8Bits(32), 255}));
}

// A valid 4 by 3 file. It is the picture loaded before each bad file and the file used for the
// registration check.
std::vector<std::uint8_t> Good() {
    return WriteAutodesk(SixBitPattern(4, 3));
}

// Patches width and height to 65535 while the file keeps its 4 by 3 size. The header then claims
// 65535 * 65535 = 4,294,836,225 pixels, which must be refused as too large.
std::vector<std::uint8_t> Huge() {
    return WithU16LE(WithU16LE(Good(), autodesk::kWidthOffset, 0xFFFF), autodesk::kHeightOffset,
                     0xFFFF);
}

// Name becomes the instantiated test's suffix, File is the byte image tried, and Message is the
// expected exception text.
struct BadCase {
    const char* Name;
    std::vector<std::uint8_t> File;
    const char* Message;
};

class AutodeskRefused : public testing::TestWithParam<BadCase> {};

// Good() is given as the picture the graphic holds before the bad file is tried, together with the
// bad bytes and the message expected.
TEST_P(AutodeskRefused, WithItsMessageKeepingThePreviousPicture) {
    TAutodeskGraphic graphic;
    EXPECT_TRUE(RefusedKeepingPicture(graphic, Good(), GetParam().File, GetParam().Message));
}

// The empty file here gives "Invalid", not "Truncated". Files cut one byte short of the header or
// of the palette give "Truncated", and a 1-bit depth or a nonzero compression byte give
// "Unsupported".
INSTANTIATE_TEST_SUITE_P(
    BadFiles, AutodeskRefused,
    testing::Values(BadCase{"Bmp", WriteBmp24(4, 3, [](int, int) { return TColor{}; }),
                            "Invalid Autodesk file."},
                    BadCase{"Empty", {}, "Invalid Autodesk file."},
                    BadCase{"OtherMagic", WithU16LE(Good(), autodesk::kMagicOffset, 0x9519),
                            "Invalid Autodesk file."},
                    BadCase{"ShortHeader", Truncated(Good(), autodesk::kHeaderSize - 1),
                            "Truncated Autodesk file."},
                    BadCase{"ShortPalette",
                            Truncated(Good(), autodesk::kHeaderSize + autodesk::kPaletteSize - 1),
                            "Truncated Autodesk file."},
                    BadCase{"ZeroWidth", WithU16LE(Good(), autodesk::kWidthOffset, 0),
                            "Invalid Autodesk file."},
                    BadCase{"OneBitPerPixel", WithU8(Good(), autodesk::kBitsPerPixelOffset, 1),
                            "Unsupported Autodesk image format."},
                    BadCase{"Compressed", WithU8(Good(), autodesk::kCompressionOffset, 1),
                            "Unsupported Autodesk image format."},
                    BadCase{"LargerThanTheFileCouldHold", Huge(), "Autodesk image too large."}),
    [](const auto& row) { return std::string(row.param.Name); });

// The cut keeps the header, the palette, two full 6-byte rows and 3 bytes of the third row. Row 1
// must therefore be intact, while row 4 is not stored at all.
TEST(AutodeskTruncated, KeepsTheTopRowsAndLeavesTheRestBlack) {
    const IndexedPicture picture = SixBitPattern(6, 5);
    TAutodeskGraphic graphic;
    LoadBytes(graphic, Truncated(WriteAutodesk(picture),
                                 autodesk::kHeaderSize + autodesk::kPaletteSize + 2 * 6 + 3));
    ASSERT_EQ(graphic.Width(), 6);
    ASSERT_EQ(graphic.Height(), 5);
    const KnownPicture shown = Shown(picture);
    // The palette's first entry is widened like the others and given alpha 255, so it compares
    // directly with what PixelAt returns.
    TRGBQuad indexZero = picture.Palette[0];
    indexZero =
        TRGBQuad{To8Bits(indexZero.Blue), To8Bits(indexZero.Green), To8Bits(indexZero.Red), 255};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(PixelAt(graphic, x, 1), shown.At(x, 1));
        // Missing pixels are index 0.
        EXPECT_EQ(PixelAt(graphic, x, 4), indexZero);
    }
}

// The extension check covers ".pic", ".cel" and an upper-case ".CEL", so extension matching must
// ignore case.
TEST(AutodeskRegistration, BothExtensionsLoadAnAutodeskGraphicThatIsTheBitmapView) {
    ExpectLoadsAsBitmapSubclass<TAutodeskGraphic>(Good(), {"a.pic", "b.cel", "C.CEL"});
}

} // namespace
} // namespace quarnel::test
