// SPDX-License-Identifier: MIT
#include "pictures/formats/sgi/SGIGraphic.h"

#include "pictures/formats/sgi/SgiFile.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/formats/BitmapPixels.h"
#include "tests/support/formats/FieldPatch.h"
#include "tests/support/formats/PictureLoad.h"
#include "tests/support/formats/ReaderChecks.h"
#include "tests/support/formats/SgiWriter.h"

#include <gtest/gtest.h>

namespace quarnel::test {
namespace {

// One read case: the options handed to the SGI writer, the pixel format the reader must then
// report, and the size the file declares.
struct SgiCase {
    const char* Name;
    SgiOptions Options;
    TPixelFormat Format;
    int Width;
    int Height;
};

// Takes the fields in the order SgiOptions lists them, so a case reads as one call. Dimension
// defaults to 3, and only single-channel cases pass 2 or 1.
SgiOptions Options(bool runLength, int bytesPerChannel, int channels, int dimension = 3) {
    return SgiOptions{runLength, bytesPerChannel, channels, dimension};
}

class SgiRead : public testing::TestWithParam<SgiCase> {};

TEST_P(SgiRead, MatchesThePictureItWasWrittenFrom) {
    const SgiCase& c = GetParam();
    // Two and four channels carry alpha, and up to two channels are grey. The expected picture
    // therefore has the channels the writer stores: for example, Channels 2 gives a grey pattern
    // with alpha.
    const bool alpha = c.Options.Channels == 2 || c.Options.Channels == 4;
    KnownPicture expected = c.Options.Channels <= 2 ? GreyPattern(c.Width, c.Height, alpha)
                                                    : ColorPattern(c.Width, c.Height, alpha);
    TSGIGraphic graphic;
    // The file is written from the same picture it is compared with, so a pass means reading
    // undoes writing for this set of options.
    LoadBytes(graphic, WriteSgi(c.Options, expected));
    ASSERT_EQ(graphic.Width(), c.Width);
    ASSERT_EQ(graphic.Height(), c.Height);
    // Going by the cases, grey alone reads as 8-bit, grey with alpha and RGBA read as 32-bit, and
    // RGB reads as 24-bit. Two bytes per channel never changes the format.
    EXPECT_EQ(graphic.PixelFormat(), c.Format);
    EXPECT_TRUE(PixelsMatch(graphic, expected.Expected()));
}

constexpr auto pf8 = TPixelFormat::pf8bit;
constexpr auto pf24 = TPixelFormat::pf24bit;
constexpr auto pf32 = TPixelFormat::pf32bit;

// The OneDimension case has height 1, since the picture is a single row. The naming lambda turns
// each case's Name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Variants, SgiRead,
    testing::Values(SgiCase{"VerbatimRgb", Options(false, 1, 3), pf24, 7, 5},
                    SgiCase{"VerbatimRgba", Options(false, 1, 4), pf32, 7, 5},
                    SgiCase{"VerbatimGrey", Options(false, 1, 1), pf8, 7, 5},
                    SgiCase{"VerbatimGreyAlpha", Options(false, 1, 2), pf32, 7, 5},
                    SgiCase{"VerbatimTwoBytesRgb", Options(false, 2, 3), pf24, 7, 5},
                    SgiCase{"RunLengthRgb", Options(true, 1, 3), pf24, 300, 4},
                    SgiCase{"RunLengthRgba", Options(true, 1, 4), pf32, 33, 9},
                    SgiCase{"RunLengthGrey", Options(true, 1, 1), pf8, 33, 9},
                    SgiCase{"RunLengthTwoBytesRgba", Options(true, 2, 4), pf32, 33, 9},
                    SgiCase{"RunLengthTwoBytesGrey", Options(true, 2, 1), pf8, 33, 9},
                    SgiCase{"TwoDimensions", Options(false, 1, 1, 2), pf8, 7, 5},
                    SgiCase{"OneDimension", Options(true, 1, 1, 1), pf8, 9, 1}),
    [](const auto& row) { return std::string(row.param.Name); });

// A valid 4 x 3 colour file with the writer's default options. The refusal tests load it first,
// and most bad files are this file with one field patched.
std::vector<std::uint8_t> Good() {
    return WriteSgi(SgiOptions{}, ColorPattern(4, 3));
}

// Declares 65535 x 65535 pixels in big-endian fields of a file that holds only 4 x 3, so it must
// be refused with the too-large message.
std::vector<std::uint8_t> Huge() {
    return WithU16BE(WithU16BE(Good(), sgi::kWidthOffset, 0xFFFF), sgi::kHeightOffset, 0xFFFF);
}

struct BadCase {
    const char* Name;
    std::vector<std::uint8_t> File;
    const char* Message;
};

class SgiRefused : public testing::TestWithParam<BadCase> {};

// The picture from Good() is loaded beforehand. The bad file must fail with its exact message and
// leave that picture in place.
TEST_P(SgiRefused, WithItsMessageKeepingThePreviousPicture) {
    TSGIGraphic graphic;
    EXPECT_TRUE(RefusedKeepingPicture(graphic, Good(), GetParam().File, GetParam().Message));
}

// The messages separate malformed headers (Invalid), cut data (Truncated), valid variants the
// reader does not take, such as five channels or a colour map (Unsupported), and sizes the file
// cannot hold.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, SgiRefused,
    testing::Values(
        BadCase{"Bmp", WriteBmp24(4, 3, [](int, int) { return TColor{}; }), "Invalid SGI file."},
        BadCase{"Empty", {}, "Invalid SGI file."},
        BadCase{"ShortHeader", Truncated(Good(), sgi::kHeaderSize - 1), "Truncated SGI file."},
        BadCase{"ShortRowTables",
                Truncated(WriteSgi(Options(true, 1, 3), ColorPattern(4, 3)), sgi::kHeaderSize + 40),
                "Truncated SGI file."},
        BadCase{"StorageTwo", WithU8(Good(), sgi::kStorageOffset, 2), "Invalid SGI file."},
        BadCase{"ThreeBytesPerChannel", WithU8(Good(), sgi::kBytesPerChannelOffset, 3),
                "Invalid SGI file."},
        BadCase{"FourDimensions", WithU16BE(Good(), sgi::kDimensionOffset, 4), "Invalid SGI file."},
        BadCase{"ZeroWidth", WithU16BE(Good(), sgi::kWidthOffset, 0), "Invalid SGI file."},
        BadCase{"FiveChannels", WithU16BE(Good(), sgi::kChannelsOffset, 5),
                "Unsupported SGI image format."},
        BadCase{"ColorMapPicture", WithU32BE(Good(), sgi::kColorMapOffset, 1),
                "Unsupported SGI image format."},
        BadCase{"LargerThanTheFileCouldHold", Huge(), "SGI image too large."}),
    [](const auto& row) { return std::string(row.param.Name); });

// A cut file still loads at the declared 6 x 5 size. Rows that have data keep their pixels and the
// rest come back opaque black.
TEST(SgiTruncated, KeepsWhatWasStoredAndLeavesTheRestBlack) {
    const KnownPicture picture = GreyPattern(6, 5);
    for (const bool runLength : {false, true}) {
        SCOPED_TRACE(runLength ? "run-length" : "verbatim");
        const auto file = WriteSgi(Options(runLength, 1, 1), picture);
        // Verbatim: the two bottom rows and part of the third; run-length: up to the top row's
        // data, whose offset is the third table entry.
        const std::size_t third = sgi::kHeaderSize + 8;
        // Reads that table entry as big-endian, most significant byte first, and the run-length
        // cut is made at the offset it names.
        const std::size_t topRowOffset = std::size_t{file[third]} << 24 | file[third + 1] << 16 |
                                         file[third + 2] << 8 | file[third + 3];
        // Verbatim rows are 6 bytes at one byte per channel, so this cut keeps the header and 2 *
        // 6 + 3 = 15 bytes of pixel data.
        const auto cut = Truncated(file, runLength ? topRowOffset : sgi::kHeaderSize + 2 * 6 + 3);
        TSGIGraphic graphic;
        LoadBytes(graphic, cut);
        ASSERT_EQ(graphic.Width(), 6);
        ASSERT_EQ(graphic.Height(), 5);
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(PixelAt(graphic, x, 4), picture.At(x, 4));
            // Missing pixels are black with alpha 255, not transparent.
            EXPECT_EQ(PixelAt(graphic, x, 0), (TRGBQuad{0, 0, 0, 255}));
        }
    }
}

TEST(SgiRunLength, RowOffsetsOutsideTheFileLeaveTheirRowsBlack) {
    const KnownPicture picture = GreyPattern(4, 3);
    // The top row's offset (the third table entry) points far past the end.
    const auto file = WithU8(WriteSgi(Options(true, 1, 1), picture), sgi::kHeaderSize + 8, 0x7F);
    TSGIGraphic graphic;
    LoadBytes(graphic, file);
    for (int x = 0; x < 4; ++x) {
        // Only the row whose offset lies outside the file goes black. Row 2 still matches the
        // picture, so one bad entry costs no other row.
        EXPECT_EQ(PixelAt(graphic, x, 0), (TRGBQuad{0, 0, 0, 255}));
        EXPECT_EQ(PixelAt(graphic, x, 2), picture.At(x, 2));
    }
}

TEST(SgiRegistration, EveryExtensionLoadsAnSgiGraphicThatIsTheBitmapView) {
    // E.RGB checks that extensions match regardless of case. Each name must load a TSGIGraphic
    // that is also the bitmap type.
    ExpectLoadsAsBitmapSubclass<TSGIGraphic>(Good(), {"a.sgi", "b.rgb", "c.rgba", "d.bw", "E.RGB"});
}

} // namespace
} // namespace quarnel::test
