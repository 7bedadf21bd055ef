// SPDX-License-Identifier: MIT
#include "pictures/formats/targa/TargaGraphic.h"

#include "pictures/formats/targa/TargaFile.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/formats/BitmapPixels.h"
#include "tests/support/formats/FieldPatch.h"
#include "tests/support/formats/PictureLoad.h"
#include "tests/support/formats/ReaderChecks.h"
#include "tests/support/formats/TargaWriter.h"

#include <gtest/gtest.h>

namespace quarnel::test {
namespace {

// Which picture a case writes: Indexed goes through a palette, Flat through FlatRows, and the rest
// through the grey or colour pattern, with or without alpha.
enum class Source { Color, ColorAlpha, Grey, GreyAlpha, Indexed, Flat };

// One read case: the writer's options, the picture source, the pixel format the reader must
// report, and the size.
struct TargaCase {
    const char* Name;
    TargaOptions Options;
    Source From;
    TPixelFormat Format;
    int Width;
    int Height;
};

// 5-bit components come back with their top bits repeated below them.
std::uint8_t Through5Bits(std::uint8_t c) {
    // Keeps the top five bits and refills the low three from the top three of those. For example,
    // 200 (11001000) gives v 25, then 200 | 6 = 206.
    const unsigned v = c >> 3u;
    return static_cast<std::uint8_t>(v << 3 | v >> 2);
}

TRGBQuad Through5Bits(TRGBQuad c) {
    // Alpha passes through unchanged; only the three colour components lose precision.
    return {Through5Bits(c.Blue), Through5Bits(c.Green), Through5Bits(c.Red), c.Reserved};
}

// Rows of one colour in pairs, so that runs cross row ends and exceed a packet.
KnownPicture FlatRows(int width, int height) {
    KnownPicture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Blue steps by 40 every two rows (0, 0, 40, 40, 80, 80 over six rows) while green and
            // red stay fixed, so each pair of rows is one long run of a single colour.
            picture.At(x, y) = TRGBQuad{static_cast<std::uint8_t>(y / 2 * 40), 90, 200, 255};
        }
    }
    return picture;
}

class TargaRead : public testing::TestWithParam<TargaCase> {};

TEST_P(TargaRead, MatchesThePictureItWasWrittenFrom) {
    const TargaCase& c = GetParam();
    std::vector<std::uint8_t> file;
    KnownPicture expected(0, 0);
    if (c.From == Source::Indexed) {
        IndexedPicture indexed = IndexedPattern(c.Width, c.Height, 40);
        // Entries below the first stored one are never used.
        indexed.Palette.insert(indexed.Palette.begin(), c.Options.ColorMapFirst, TRGBQuad{});
        // Shifting every index by ColorMapFirst keeps each pixel on its own colour. With 200,
        // palette entry 0 moves to slot 200 and index 0 becomes 200.
        for (auto& index : indexed.Indices) {
            index = static_cast<std::uint8_t>(index + c.Options.ColorMapFirst);
        }
        file = WriteTarga(c.Options, indexed);
        // The expected picture is each pixel's palette colour, taken before the five-bit loss
        // below is applied.
        expected = indexed.Colors();
        // Map entries of 15 or 16 bits hold five bits per component, so the expected colours go
        // through the same loss.
        if (c.Options.ColorMapEntryBits <= 16) {
            for (auto& p : expected.Pixels) {
                p = Through5Bits(p);
            }
        }
    } else {
        const bool alpha = c.From == Source::ColorAlpha || c.From == Source::GreyAlpha;
        const bool grey = c.From == Source::Grey || c.From == Source::GreyAlpha;
        // FlatRows ignores the alpha and grey flags. Grey and GreyAlpha use the grey pattern, and
        // every other source uses the colour pattern.
        expected = c.From == Source::Flat ? FlatRows(c.Width, c.Height)
                   : grey                 ? GreyPattern(c.Width, c.Height, alpha)
                                          : ColorPattern(c.Width, c.Height, alpha);
        file = WriteTarga(c.Options, expected);
        // 16-bit grey stores a grey byte and an alpha byte, not five-bit fields, so only colour
        // pictures of 15 or 16 bits are reduced.
        if (c.Options.PixelDepth <= 16 && !grey) {
            for (auto& p : expected.Pixels) {
                p = Through5Bits(p);
            }
        }
        // Any case not read as 32-bit must show opaque pixels. For example,
        // TrueColor32WithoutAlphaBits stores alpha bytes but declares no alpha bits, so it reads
        // as 24-bit.
        if (c.Format != TPixelFormat::pf32bit) {
            for (auto& p : expected.Pixels) {
                p.Reserved = 255;
            }
        }
    }
    TTargaGraphic graphic;
    LoadBytes(graphic, file);
    ASSERT_EQ(graphic.Width(), c.Width);
    ASSERT_EQ(graphic.Height(), c.Height);
    EXPECT_EQ(graphic.PixelFormat(), c.Format);
    EXPECT_TRUE(PixelsMatch(graphic, expected.Expected()));
}

// Image types follow Targa's numbering: 1, 2 and 3 are uncompressed colour-mapped, true-colour and
// grey, and 9, 10 and 11 are their run-length forms.
TargaOptions Options(int type, int depth, int alphaBits = 0) {
    TargaOptions o;
    o.ImageType = type;
    o.PixelDepth = depth;
    o.AlphaBits = alphaBits;
    return o;
}

// Leaves every other option at its default. The four read cases use the four combinations, one for
// each corner the first stored pixel can belong to.
TargaOptions Oriented(bool rightToLeft, bool topToBottom) {
    TargaOptions o;
    o.RightToLeft = rightToLeft;
    o.TopToBottom = topToBottom;
    return o;
}

// Colour-mapped pixels are always 8 bits here. entryBits sets the size of a map entry, and first
// sets the palette slot of the first stored entry.
TargaOptions Mapped(int type, int entryBits, std::uint16_t first = 0) {
    TargaOptions o = Options(type, 8);
    o.ColorMapEntryBits = entryBits;
    o.ColorMapFirst = first;
    return o;
}

// The true-colour pixels use neither the ID text nor the colour map, so the reader has to step
// over both to reach the pixels.
TargaOptions WithIdAndUnusedMap() {
    TargaOptions o;
    o.Id = "made by the test";
    o.UnusedColorMap = true;
    o.ColorMapEntryBits = 24;
    return o;
}

using enum Source;
constexpr auto pf8 = TPixelFormat::pf8bit;
constexpr auto pf24 = TPixelFormat::pf24bit;
constexpr auto pf32 = TPixelFormat::pf32bit;

INSTANTIATE_TEST_SUITE_P(
    Variants, TargaRead,
    testing::Values(
        TargaCase{"TrueColor24BottomLeft", Oriented(false, false), Color, pf24, 7, 5},
        TargaCase{"TrueColor24TopLeft", Oriented(false, true), Color, pf24, 7, 5},
        TargaCase{"TrueColor24BottomRight", Oriented(true, false), Color, pf24, 7, 5},
        TargaCase{"TrueColor24TopRight", Oriented(true, true), Color, pf24, 7, 5},
        TargaCase{"TrueColor32WithAlpha", Options(2, 32, 8), ColorAlpha, pf32, 7, 5},
        TargaCase{"TrueColor32WithoutAlphaBits", Options(2, 32), ColorAlpha, pf24, 7, 5},
        TargaCase{"TrueColor16", Options(2, 16, 1), ColorAlpha, pf24, 7, 5},
        TargaCase{"TrueColor15", Options(2, 15), Color, pf24, 7, 5},
        TargaCase{"ImageIdAndUnusedColorMap", WithIdAndUnusedMap(), Color, pf24, 7, 5},
        TargaCase{"RunLength24", Options(10, 24), Color, pf24, 33, 9},
        TargaCase{"RunLength32WithAlpha", Options(10, 32, 8), ColorAlpha, pf32, 33, 9},
        TargaCase{"RunLength16", Options(10, 16), Color, pf24, 33, 9},
        TargaCase{"RunsAcrossRowsAndLongerThanAPacket", Options(10, 24), Flat, pf24, 300, 6},
        TargaCase{"Grey8", Options(3, 8), Grey, pf8, 7, 5},
        TargaCase{"Grey16WithAlpha", Options(3, 16, 8), GreyAlpha, pf32, 7, 5},
        TargaCase{"RunLengthGrey", Options(11, 8), Grey, pf8, 33, 9},
        TargaCase{"ColorMap24", Mapped(1, 24), Indexed, pf8, 7, 5},
        TargaCase{"ColorMap32", Mapped(1, 32), Indexed, pf8, 7, 5},
        TargaCase{"ColorMap16", Mapped(1, 16), Indexed, pf8, 7, 5},
        TargaCase{"ColorMap15", Mapped(1, 15), Indexed, pf8, 7, 5},
        TargaCase{"ColorMapFirstEntry", Mapped(1, 24, 200), Indexed, pf8, 7, 5},
        TargaCase{"RunLengthColorMap", Mapped(9, 24, 3), Indexed, pf8, 33, 9}),
    [](const auto& row) { return std::string(row.param.Name); });

// A valid 4 x 3 true-colour file with default options. It is loaded before each bad file, and most
// bad files are patched from it.
std::vector<std::uint8_t> Good() {
    return WriteTarga(TargaOptions{}, ColorPattern(4, 3));
}

struct BadCase {
    const char* Name;
    std::vector<std::uint8_t> File;
    const char* Message;
};

class TargaRefused : public testing::TestWithParam<BadCase> {};

// The bad file must fail with its message and leave the picture from Good() in place.
TEST_P(TargaRefused, WithItsMessageKeepingThePreviousPicture) {
    TTargaGraphic graphic;
    EXPECT_TRUE(RefusedKeepingPicture(graphic, Good(), GetParam().File, GetParam().Message));
}

std::vector<std::uint8_t> Huge() {
    // Targa's width and height are little-endian. 65535 x 65535 declared in a file holding 4 x 3
    // must be refused as too large.
    return WithU16LE(WithU16LE(Good(), targa::kWidthOffset, 0xFFFF), targa::kHeightOffset, 0xFFFF);
}

// Unlike SGI, an empty Targa file reads as truncated. GreyDepth24 relabels Good()'s 24-bit true
// colour as grey, a depth that grey does not take. ColorMappedWithoutMap relabels an 8-bit
// true-colour file as colour-mapped, with no map present.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, TargaRefused,
    testing::Values(
        BadCase{"Bmp", WriteBmp24(4, 3, [](int, int) { return TColor{}; }), "Invalid Targa file."},
        BadCase{"Empty", {}, "Truncated Targa file."},
        BadCase{"ShortHeader", Truncated(Good(), targa::kHeaderSize - 1), "Truncated Targa file."},
        BadCase{
            "ShortImageId",
            Truncated(WriteTarga(WithIdAndUnusedMap(), ColorPattern(4, 3)), targa::kHeaderSize + 7),
            "Truncated Targa file."},
        BadCase{"ShortColorMap",
                Truncated(WriteTarga(Mapped(1, 24), IndexedPattern(4, 3, 40)),
                          targa::kHeaderSize + 100),
                "Truncated Targa file."},
        BadCase{"ColorMapTypeTwo", WithU8(Good(), targa::kColorMapTypeOffset, 2),
                "Invalid Targa file."},
        BadCase{"NoImage", WithU8(Good(), targa::kImageTypeOffset, 0),
                "Unsupported Targa image type."},
        BadCase{"HuffmanCompressed", WithU8(Good(), targa::kImageTypeOffset, 32),
                "Unsupported Targa image type."},
        BadCase{"ZeroWidth", WithU16LE(Good(), targa::kWidthOffset, 0), "Invalid Targa file."},
        BadCase{"ZeroHeight", WithU16LE(Good(), targa::kHeightOffset, 0), "Invalid Targa file."},
        BadCase{"ColorMappedWithoutMap",
                WithU8(WriteTarga(Options(2, 8), GreyPattern(4, 3)), targa::kImageTypeOffset, 1),
                "Invalid Targa file."},
        BadCase{"TrueColorDepth12", WithU8(Good(), targa::kPixelDepthOffset, 12),
                "Unsupported Targa pixel depth."},
        BadCase{"GreyDepth24", WithU8(Good(), targa::kImageTypeOffset, 3),
                "Unsupported Targa pixel depth."},
        BadCase{"ColorMapOf8BitEntries",
                WithU8(WriteTarga(Mapped(1, 24), IndexedPattern(4, 3, 40)),
                       targa::kColorMapEntryBitsOffset, 8),
                "Unsupported Targa colour map."},
        BadCase{"LargerThanTheFileCouldHold", Huge(), "Targa image too large."}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST(TargaTruncated, KeepsTheRowsThatWereStoredAndLeavesTheRestBlack) {
    const KnownPicture picture = ColorPattern(6, 5);
    for (const bool runLength : {false, true}) {
        SCOPED_TRACE(runLength ? "run-length" : "raw");
        const auto file = WriteTarga(Options(runLength ? 10 : 2, 24), picture);
        // Raw rows are 18 bytes; the bottom two rows survive the cut.
        const auto cut = runLength ? Truncated(file, file.size() - 20)
                                   : Truncated(file, targa::kHeaderSize + 2 * 18 + 7);
        TTargaGraphic graphic;
        LoadBytes(graphic, cut);
        ASSERT_EQ(graphic.Width(), 6);
        ASSERT_EQ(graphic.Height(), 5);
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(PixelAt(graphic, x, 4), picture.At(x, 4));
            // Rows past the cut come back black with alpha 255.
            EXPECT_EQ(PixelAt(graphic, x, 0), (TRGBQuad{0, 0, 0, 255}));
        }
    }
}

TEST(TargaRegistration, EveryExtensionLoadsATargaGraphicThatIsTheBitmapView) {
    // F.TGA checks that the extension match ignores case.
    ExpectLoadsAsBitmapSubclass<TTargaGraphic>(
        Good(), {"a.tga", "b.win", "c.vst", "d.vda", "e.icb", "F.TGA"});
}

} // namespace
} // namespace quarnel::test
