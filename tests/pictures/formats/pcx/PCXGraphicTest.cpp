// SPDX-License-Identifier: MIT
#include "pictures/formats/pcx/PCXGraphic.h"

#include "pictures/formats/pcx/PcxFile.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/formats/BitmapPixels.h"
#include "tests/support/formats/FieldPatch.h"
#include "tests/support/formats/PcxWriter.h"
#include "tests/support/formats/PictureLoad.h"
#include "tests/support/formats/ReaderChecks.h"

#include <gtest/gtest.h>

namespace quarnel::test {
namespace {

enum class Colors { FromFile, BlackAndWhite, Greys };

struct IndexedCase {
    const char* Name;
    PcxOptions Options;
    Colors Shown;
    int Width;
    int Height;
};

PcxOptions Options(int bitsPerPixel, int planes) {
    PcxOptions o;
    o.BitsPerPixel = bitsPerPixel;
    o.Planes = planes;
    return o;
}

PcxOptions With(PcxOptions o, const std::function<void(PcxOptions&)>& change) {
    change(o);
    return o;
}

class PcxIndexedRead : public testing::TestWithParam<IndexedCase> {};

TEST_P(PcxIndexedRead, MatchesThePictureItWasWrittenFrom) {
    const IndexedCase& c = GetParam();
    IndexedPicture picture =
        IndexedPattern(c.Width, c.Height, 1 << (c.Options.BitsPerPixel * c.Options.Planes));
    const auto file = WritePcx(c.Options, picture);
    if (c.Shown == Colors::BlackAndWhite) {
        picture.Palette = {TRGBQuad{0, 0, 0, 0}, TRGBQuad{255, 255, 255, 0}};
    }
    if (c.Shown == Colors::Greys) {
        for (std::size_t i = 0; i < picture.Palette.size(); ++i) {
            const auto grey = static_cast<std::uint8_t>(i);
            picture.Palette[i] = TRGBQuad{grey, grey, grey, 0};
        }
    }
    TPCXGraphic graphic;
    LoadBytes(graphic, file);
    ASSERT_EQ(graphic.Width(), c.Width);
    ASSERT_EQ(graphic.Height(), c.Height);
    EXPECT_EQ(graphic.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_TRUE(PixelsMatch(graphic, picture.Colors().Expected()));
}

using enum Colors;

INSTANTIATE_TEST_SUITE_P(
    Variants, PcxIndexedRead,
    testing::Values(
        IndexedCase{"Monochrome", Options(1, 1), BlackAndWhite, 19, 5},
        IndexedCase{"OneBitTwoPlanes", Options(1, 2), FromFile, 19, 5},
        IndexedCase{"OneBitThreePlanes", Options(1, 3), FromFile, 19, 5},
        IndexedCase{"SixteenColorPlanes", Options(1, 4), FromFile, 19, 5},
        IndexedCase{"TwoBits", Options(2, 1), FromFile, 19, 5},
        IndexedCase{"FourBits", Options(4, 1), FromFile, 19, 5},
        IndexedCase{"EightBits", Options(8, 1), FromFile, 19, 5},
        IndexedCase{"TwoBitsFourPlanes", Options(2, 4), FromFile, 19, 5},
        IndexedCase{"FourBitsTwoPlanes", Options(4, 2), FromFile, 19, 5},
        IndexedCase{"EightBitsWithoutPalette",
                    With(Options(8, 1), [](auto& o) { o.TrailingPalette = false; }), Greys, 19, 5},
        IndexedCase{"OddBytesPerLine", With(Options(8, 1), [](auto& o) { o.ExtraLineBytes = 1; }),
                    FromFile, 20, 5},
        IndexedCase{"OddBytesPerLinePlanar",
                    With(Options(1, 4), [](auto& o) { o.ExtraLineBytes = 3; }), FromFile, 16, 5},
        IndexedCase{"Uncompressed", With(Options(8, 1), [](auto& o) { o.RunLength = false; }),
                    FromFile, 19, 5},
        IndexedCase{"RunsAcrossLines",
                    With(Options(8, 1), [](auto& o) { o.RunsAcrossLines = true; }), FromFile, 19,
                    5},
        IndexedCase{"WindowNotAtOrigin",
                    With(Options(4, 1),
                         [](auto& o) {
                             o.XMin = 100;
                             o.YMin = 7;
                         }),
                    FromFile, 19, 5}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST(PcxTrueColorRead, ThreeAndFourPlanesMatchThePictureTheyWereWrittenFrom) {
    for (const int planes : {3, 4}) {
        SCOPED_TRACE(planes);
        const KnownPicture picture = ColorPattern(19, 5, planes == 4);
        TPCXGraphic graphic;
        LoadBytes(graphic, WritePcx(With(Options(8, planes), [](auto& o) { o.ExtraLineBytes = 1; }),
                                    picture));
        ASSERT_EQ(graphic.Width(), 19);
        ASSERT_EQ(graphic.Height(), 5);
        EXPECT_EQ(graphic.PixelFormat(),
                  planes == 4 ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
        EXPECT_TRUE(PixelsMatch(graphic, picture.Expected()));
    }
}

std::vector<std::uint8_t> Good() {
    return WritePcx(Options(8, 1), IndexedPattern(4, 3, 256));
}

// 65535 wide, as many lines.
std::vector<std::uint8_t> Huge() {
    auto file = WithU16LE(Good(), pcx::kXMaxOffset, 0xFFFE);
    file = WithU16LE(file, pcx::kYMaxOffset, 0xFFFE);
    return WithU16LE(file, pcx::kBytesPerLineOffset, 0xFFFF);
}

struct BadCase {
    const char* Name;
    std::vector<std::uint8_t> File;
    const char* Message;
};

class PcxRefused : public testing::TestWithParam<BadCase> {};

TEST_P(PcxRefused, WithItsMessageKeepingThePreviousPicture) {
    TPCXGraphic graphic;
    EXPECT_TRUE(RefusedKeepingPicture(graphic, Good(), GetParam().File, GetParam().Message));
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, PcxRefused,
    testing::Values(
        BadCase{"Bmp", WriteBmp24(4, 3, [](int, int) { return TColor{}; }), "Invalid PCX file."},
        BadCase{"Empty", {}, "Invalid PCX file."},
        BadCase{"ShortHeader", Truncated(Good(), pcx::kHeaderSize - 1), "Truncated PCX file."},
        BadCase{"EncodingTwo", WithU8(Good(), pcx::kEncodingOffset, 2), "Invalid PCX file."},
        BadCase{"RightEdgeLeftOfLeftEdge", WithU16LE(Good(), pcx::kXMinOffset, 9),
                "Invalid PCX file."},
        BadCase{"NoPlanes", WithU8(Good(), pcx::kPlanesOffset, 0), "Invalid PCX file."},
        BadCase{"LinesShorterThanTheWidth", WithU16LE(Good(), pcx::kBytesPerLineOffset, 3),
                "Invalid PCX file."},
        BadCase{"ThreeBitsPerPixel", WithU8(Good(), pcx::kBitsPerPixelOffset, 3),
                "Unsupported PCX pixel format."},
        BadCase{"EightBitsTwoPlanes", WithU8(Good(), pcx::kPlanesOffset, 2),
                "Unsupported PCX pixel format."},
        BadCase{"LargerThanTheFileCouldHold", Huge(), "PCX image too large."}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST(PcxTruncated, KeepsTheTopRowsAndLeavesTheRestBlack) {
    const KnownPicture picture = ColorPattern(6, 5);
    // Uncompressed three-plane rows are 18 bytes: two rows and part of a third survive.
    const auto file = WritePcx(With(Options(8, 3), [](auto& o) { o.RunLength = false; }), picture);
    TPCXGraphic graphic;
    LoadBytes(graphic, Truncated(file, pcx::kHeaderSize + 2 * 18 + 4));
    ASSERT_EQ(graphic.Width(), 6);
    ASSERT_EQ(graphic.Height(), 5);
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(PixelAt(graphic, x, 1), picture.At(x, 1));
        EXPECT_EQ(PixelAt(graphic, x, 4), (TRGBQuad{0, 0, 0, 255}));
    }
}

TEST(PcxRegistration, EveryExtensionLoadsAPcxGraphicThatIsTheBitmapView) {
    ExpectLoadsAsBitmapSubclass<TPCXGraphic>(Good(), {"a.pcx", "b.pcc", "c.scr", "D.PCX"});
}

} // namespace
} // namespace quarnel::test
