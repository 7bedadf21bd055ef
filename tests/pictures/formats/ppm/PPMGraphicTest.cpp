// SPDX-License-Identifier: MIT
#include "pictures/formats/ppm/PPMGraphic.h"

#include "tests/support/BmpWriter.h"
#include "tests/support/formats/BitmapPixels.h"
#include "tests/support/formats/PictureLoad.h"
#include "tests/support/formats/PpmWriter.h"
#include "tests/support/formats/ReaderChecks.h"

#include <gtest/gtest.h>

#include <string>

namespace quarnel::test {
namespace {

struct PnmCase {
    const char* Name;
    PnmOptions Options;
    TPixelFormat Format;
    int ComponentStep; // keeps every component exactly representable below 255 levels
};

KnownPicture Expected(const PnmCase& c, const KnownPicture& written) {
    KnownPicture expected = written;
    const int family = c.Options.Kind <= 3 ? c.Options.Kind : c.Options.Kind - 3;
    for (auto& p : expected.Pixels) {
        if (family == 1) {
            const std::uint8_t v = p.Red < 128 ? 0 : 255;
            p = TRGBQuad{v, v, v, 255};
        }
    }
    return expected;
}

class PnmRead : public testing::TestWithParam<PnmCase> {};

TEST_P(PnmRead, MatchesThePictureItWasWrittenFrom) {
    const PnmCase& c = GetParam();
    const int family = c.Options.Kind <= 3 ? c.Options.Kind : c.Options.Kind - 3;
    const KnownPicture written = family == 3 ? ColorPattern(19, 5, false, c.ComponentStep)
                                             : GreyPattern(19, 5, false, c.ComponentStep);
    TPPMGraphic graphic;
    LoadBytes(graphic, WritePnm(c.Options, written));
    ASSERT_EQ(graphic.Width(), 19);
    ASSERT_EQ(graphic.Height(), 5);
    EXPECT_EQ(graphic.PixelFormat(), c.Format);
    EXPECT_TRUE(PixelsMatch(graphic, Expected(c, written).Expected()));
}

PnmOptions Options(int kind, std::uint32_t maxValue = 255, bool comments = false) {
    return PnmOptions{kind, maxValue, comments};
}

constexpr auto pf8 = TPixelFormat::pf8bit;
constexpr auto pf24 = TPixelFormat::pf24bit;

INSTANTIATE_TEST_SUITE_P(
    Variants, PnmRead,
    testing::Values(PnmCase{"PlainBitmap", Options(1), pf8, 1},
                    PnmCase{"Bitmap", Options(4), pf8, 1}, PnmCase{"PlainGrey", Options(2), pf8, 1},
                    PnmCase{"PlainGreyMax15", Options(2, 15), pf8, 17},
                    PnmCase{"PlainGreyMax1000", Options(2, 1000), pf8, 1},
                    PnmCase{"Grey", Options(5), pf8, 1},
                    PnmCase{"GreyMax15", Options(5, 15), pf8, 17},
                    PnmCase{"GreyTwoBytes", Options(5, 65535), pf8, 1},
                    PnmCase{"PlainColor", Options(3), pf24, 1},
                    PnmCase{"PlainColorMax65535", Options(3, 65535), pf24, 1},
                    PnmCase{"Color", Options(6), pf24, 1},
                    PnmCase{"ColorMax1000", Options(6, 1000), pf24, 1},
                    PnmCase{"ColorTwoBytes", Options(6, 65535), pf24, 1},
                    PnmCase{"ColorWithComments", Options(6, 255, true), pf24, 1},
                    PnmCase{"PlainColorWithComments", Options(3, 255, true), pf24, 1},
                    PnmCase{"PlainBitmapWithComments", Options(1, 1, true), pf8, 1}),
    [](const auto& row) { return std::string(row.param.Name); });

std::vector<std::uint8_t> Text(const std::string& text) {
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> Good() {
    return WritePnm(PnmOptions{}, ColorPattern(4, 3));
}

struct BadCase {
    const char* Name;
    std::vector<std::uint8_t> File;
    const char* Message;
};

class PnmRefused : public testing::TestWithParam<BadCase> {};

TEST_P(PnmRefused, WithItsMessageKeepingThePreviousPicture) {
    TPPMGraphic graphic;
    EXPECT_TRUE(RefusedKeepingPicture(graphic, Good(), GetParam().File, GetParam().Message));
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, PnmRefused,
    testing::Values(
        BadCase{"Bmp", WriteBmp24(4, 3, [](int, int) { return TColor{}; }), "Invalid PPM file."},
        BadCase{"Empty", {}, "Invalid PPM file."},
        BadCase{"P7", Text("P7 1 1 255\n"), "Invalid PPM file."},
        BadCase{"MagicOnly", Text("P6\n"), "Truncated PPM file."},
        BadCase{"NoMaxValue", Text("P6 4 3"), "Truncated PPM file."},
        BadCase{"LetterForHeight", Text("P6 4 x 255\n"), "Invalid PPM file."},
        BadCase{"ZeroWidth", Text("P6 0 3 255\n"), "Invalid PPM file."},
        BadCase{"ZeroMaxValue", Text("P5 1 1 0\n\x01"), "Invalid PPM file."},
        BadCase{"MaxValueAbove65535", Text("P5 1 1 65536\n\x01\x01"), "Invalid PPM file."},
        BadCase{"NoSpaceBeforeData", Text("P5 1 1 255x"), "Invalid PPM file."},
        BadCase{"LetterInPlainData", Text("P2 2 1 255\n1 x"), "Invalid PPM file."},
        BadCase{"TwoInPlainBitmap", Text("P1 2 1\n12"), "Invalid PPM file."},
        BadCase{"EndlessNumber", Text("P6 99999999999999999999 1 255\n"), "Invalid PPM file."},
        BadCase{"LargerThanTheFileCouldHold", Text("P6 65535 65535 255\n"),
                "PPM image too large."}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST(PnmSizeLimit, AHeaderAloneMayClaimSixteenMebibytesOfPixelsButNotOneRowMore) {
    TPPMGraphic graphic;
    LoadBytes(graphic, Text("P5 4096 4096 255\n"));
    EXPECT_EQ(graphic.Height(), 4096);
    EXPECT_TRUE(
        RefusedKeepingPicture(graphic, Good(), Text("P5 4096 4097 255\n"), "PPM image too large."));
}

TEST(PnmTruncated, KeepsTheSamplesThatWereStoredAndLeavesTheRestBlack) {
    const KnownPicture picture = ColorPattern(6, 5);
    for (const int kind : {3, 6}) {
        SCOPED_TRACE(kind);
        const auto file = WritePnm(Options(kind), picture);
        TPPMGraphic graphic;
        LoadBytes(graphic, Truncated(file, file.size() * 2 / 3));
        ASSERT_EQ(graphic.Width(), 6);
        ASSERT_EQ(graphic.Height(), 5);
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(PixelAt(graphic, x, 0), picture.At(x, 0));
            EXPECT_EQ(PixelAt(graphic, x, 4), (TRGBQuad{0, 0, 0, 255}));
        }
    }
}

TEST(PnmRegistration, EveryExtensionLoadsAPpmGraphicThatIsTheBitmapView) {
    ExpectLoadsAsBitmapSubclass<TPPMGraphic>(Good(), {"a.ppm", "b.pgm", "c.pbm", "D.PPM"});
}

} // namespace
} // namespace quarnel::test
