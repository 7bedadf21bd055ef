// SPDX-License-Identifier: MIT
#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/formats/tiff/TIFFGraphic.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/formats/BitmapPixels.h"
#include "tests/support/formats/PictureLoad.h"
#include "tests/support/formats/ReaderChecks.h"
#include "tests/support/formats/TiffWriter.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <utility>

namespace quarnel {
namespace {

using test::TiffLayout;

// Twenty-one pixels of 3 bytes make 63-byte rows, which the picture pads; with tiles of 16, the 19
// rows likewise need a second, partly empty row of tiles.
constexpr int kWidth = 21; // two tiles of 16 across and down, the second one partly outside
constexpr int kHeight = 19;

// The known picture: smooth, so that JPEG keeps it close; alpha in three steps.
TRGBQuad Source(int x, int y) {
    // Fields are in TRGBQuad order: blue, green, red, alpha. The largest values, at x 20 and y 18,
    // are 190, 234 and 240, so nothing wraps, and alpha cycles through 63, 159 and 255.
    return {static_cast<std::uint8_t>((x + y) * 5), static_cast<std::uint8_t>(y * 13),
            static_cast<std::uint8_t>(x * 12), static_cast<std::uint8_t>((x + y) % 3 * 96 + 63)};
}
// The red component doubles as the grey level: x * 12, from 0 to 240.
std::uint8_t Level(int x, int y) {
    return Source(x, y).Red;
}
// Straight alpha down to 0 and 8, where colours premultiplied into 8 bits would be lost.
std::uint8_t StraightAlpha(int x, int y) {
    constexpr std::uint8_t kLevels[] = {0, 8, 141, 255, 77};
    // The index steps by one along x and by two per row, so every level appears in every row and
    // every column.
    return kLevels[(x + 2 * y) % 5];
}
TRGBQuad Grey(std::uint8_t level) {
    return {level, level, level, 255};
}
// The casts keep each component modulo 256, so 16-bit palettes repeat colours, but every index
// still has a defined colour.
TRGBQuad PaletteColour(int i) {
    return {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i),
            static_cast<std::uint8_t>(i), 255};
}
std::vector<std::uint16_t> ColorMap(int count) {
    // Laid out as TIFF's ColorMap requires: all reds, then all greens, then all blues, count
    // entries each. Multiplying by 257 maps 8 bits onto 16 exactly, so 255 becomes 65535.
    std::vector<std::uint16_t> map(3 * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const TRGBQuad c = PaletteColour(i);
        map[i] = static_cast<std::uint16_t>(c.Red * 257);
        map[count + i] = static_cast<std::uint16_t>(c.Green * 257);
        map[2 * count + i] = static_cast<std::uint16_t>(c.Blue * 257);
    }
    return map;
}

// What a case stores. Sample gives the values written for each kind, and Expected gives the pixels
// the reader must show.
enum class Content {
    Grey,
    MinIsWhite,
    Bilevel,
    Grey16,
    Palette,
    Rgb,
    Rgb16,
    GreyUnassociated,
    GreyAssociated,
    Unassociated,
    Associated,
    Cmyk
};

struct TiffCase {
    const char* Name;
    Content Kind;
    TiffLayout Layout;
    TPixelFormat Format;
    // The largest allowed difference per component: 0 by default, 2 for the associated-alpha cases
    // and 10 for the JPEG case.
    int Tolerance = 0;
};

// Spread over the whole colour map, past the first 256 entries at 16 bits.
int PaletteIndex(const TiffCase& c, int x, int y) {
    // At 16 bits, the step 2053 spreads indices well past 255: x 1, y 0 gives 3 * 2053 = 6159. At
    // 4 bits, the modulus 16 keeps each index in range.
    const int step = c.Layout.BitsPerSample == 16 ? 2053 : 1;
    return (x * 3 + y) * step % (1 << c.Layout.BitsPerSample);
}

// The value the writer stores for one channel of one pixel, at the case's bit depth.
std::uint32_t Sample(const TiffCase& c, int x, int y, int channel) {
    const TRGBQuad p = Source(x, y);
    const int rgba[] = {p.Red, p.Green, p.Blue, p.Reserved};
    // 257 turns an 8-bit value into the matching 16-bit one, so 16-bit files should read back as
    // the same 8-bit picture.
    const std::uint32_t scale = c.Layout.BitsPerSample == 16 ? 257 : 1;
    const bool minIsWhite = c.Layout.Photometric == PHOTOMETRIC_MINISWHITE;
    switch (c.Kind) {
    case Content::Grey:
        return Level(x, y);
    case Content::MinIsWhite:
        return 255u - Level(x, y);
    case Content::Bilevel:
        return Level(x, y) >= 128 ? 1 : 0;
    case Content::Grey16:
        return Level(x, y) * 257u;
    case Content::Palette:
        return static_cast<std::uint32_t>(PaletteIndex(c, x, y));
    case Content::GreyUnassociated:
        // Channel 0 is grey and channel 1 is straight alpha. A min-is-white file stores 255 minus
        // the level.
        return scale * (channel == 1 ? StraightAlpha(x, y)
                        : minIsWhite ? 255u - Level(x, y)
                                     : Level(x, y));
    case Content::GreyAssociated:
        // Associated alpha stores grey premultiplied and rounded to nearest. For example, level
        // 240 under alpha 63 gives (15120 + 127) / 255 = 59.
        return channel == 1 ? p.Reserved
                            : static_cast<std::uint32_t>((Level(x, y) * p.Reserved + 127) / 255);
    case Content::Unassociated:
        return scale *
               (channel == 3 ? StraightAlpha(x, y) : static_cast<std::uint32_t>(rgba[channel]));
    case Content::Rgb:
        return static_cast<std::uint32_t>(rgba[channel]);
    case Content::Rgb16:
        return static_cast<std::uint32_t>(rgba[channel] * 257);
    case Content::Associated:
        return channel == 3 ? p.Reserved
                            : static_cast<std::uint32_t>((rgba[channel] * p.Reserved + 127) / 255);
    case Content::Cmyk:
        // Cyan, magenta and yellow are 255 minus red, green and blue, with no black, so inverting
        // them gives back the source colour.
        return channel == 3 ? 0u : scale * (255u - static_cast<std::uint32_t>(rgba[channel]));
    }
    return 0;
}

// The pixel the reader must show for each kind, in the graphic's blue, green, red, alpha order.
TRGBQuad Expected(const TiffCase& c, int x, int y) {
    TRGBQuad p = Source(x, y);
    switch (c.Kind) {
    case Content::Grey:
    case Content::MinIsWhite:
    case Content::Grey16:
        return Grey(Level(x, y));
    case Content::Bilevel:
        return Grey(Level(x, y) >= 128 ? 255 : 0);
    case Content::Palette:
        return PaletteColour(PaletteIndex(c, x, y));
    case Content::GreyUnassociated:
        // Straight alpha comes through as stored, including 0 and 8, with the grey level unchanged
        // beneath it.
        return {Level(x, y), Level(x, y), Level(x, y), StraightAlpha(x, y)};
    case Content::GreyAssociated:
        return {Level(x, y), Level(x, y), Level(x, y), p.Reserved};
    case Content::Unassociated:
        p.Reserved = StraightAlpha(x, y);
        return p;
    case Content::Associated:
        // Premultiplied samples must come back divided out, giving the source colour and its own
        // alpha within the case's tolerance.
        return p;
    default:
        // Rgb, Rgb16 and Cmyk all show the source colour, fully opaque.
        p.Reserved = 255;
        return p;
    }
}

// Builds a stripped layout from the photometric, depth, samples per pixel and compression. The
// helpers below each change one field, so they can be nested in any order.
TiffLayout Layout(std::uint16_t photometric, std::uint16_t bits, std::uint16_t samples,
                  std::uint16_t compression = COMPRESSION_NONE) {
    TiffLayout layout;
    layout.Photometric = photometric;
    layout.BitsPerSample = bits;
    layout.SamplesPerPixel = samples;
    layout.Compression = compression;
    return layout;
}
TiffLayout Planar(TiffLayout layout) {
    layout.Planar = PLANARCONFIG_SEPARATE;
    return layout;
}
TiffLayout Tiled(TiffLayout layout) {
    layout.Tile = 16;
    return layout;
}
TiffLayout WithPalette(TiffLayout layout) {
    // A map of 2^bits entries, one for every possible index: 16 at 4 bits, 65536 at 16.
    layout.ColorMap = ColorMap(1 << layout.BitsPerSample);
    return layout;
}
TiffLayout WithAlpha(TiffLayout layout, std::uint16_t kind) {
    layout.ExtraSample = kind;
    return layout;
}
TiffLayout WithSecondPage(TiffLayout layout) {
    layout.SecondPage = true;
    return layout;
}
TiffLayout Jpeg(TiffLayout layout) {
    // JPEG in TIFF needs strips whose height is a multiple of the coded block height, and 16 rows
    // fits both 8- and 16-row blocks.
    layout.RowsPerStrip = 16;
    return layout;
}

// Palette16 reads as 24-bit because its map is far larger than 256 entries. An unspecified extra
// sample is ignored, so those pictures stay opaque and 24-bit.
const TiffCase kCases[] = {
    {"Grey8Strips", Content::Grey, Layout(PHOTOMETRIC_MINISBLACK, 8, 1), TPixelFormat::pf8bit},
    {"MinIsWhite8", Content::MinIsWhite, Layout(PHOTOMETRIC_MINISWHITE, 8, 1),
     TPixelFormat::pf8bit},
    {"Bilevel1PackBits", Content::Bilevel,
     Layout(PHOTOMETRIC_MINISBLACK, 1, 1, COMPRESSION_PACKBITS), TPixelFormat::pf8bit},
    {"Grey16Lzw", Content::Grey16, Layout(PHOTOMETRIC_MINISBLACK, 16, 1, COMPRESSION_LZW),
     TPixelFormat::pf8bit},
    {"Grey16Tiles", Content::Grey16, Tiled(Layout(PHOTOMETRIC_MINISBLACK, 16, 1)),
     TPixelFormat::pf8bit},
    {"MinIsWhitePlanarExtraPlane", Content::MinIsWhite,
     Planar(Layout(PHOTOMETRIC_MINISWHITE, 8, 2)), TPixelFormat::pf24bit},
    {"Palette8Lzw", Content::Palette,
     WithPalette(Layout(PHOTOMETRIC_PALETTE, 8, 1, COMPRESSION_LZW)), TPixelFormat::pf8bit},
    {"Palette4Tiles", Content::Palette, Tiled(WithPalette(Layout(PHOTOMETRIC_PALETTE, 4, 1))),
     TPixelFormat::pf8bit},
    {"Palette16", Content::Palette, WithPalette(Layout(PHOTOMETRIC_PALETTE, 16, 1)),
     TPixelFormat::pf24bit},
    {"RgbChunkyStrips", Content::Rgb, Layout(PHOTOMETRIC_RGB, 8, 3), TPixelFormat::pf24bit},
    {"RgbPlanarPackBits", Content::Rgb, Planar(Layout(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_PACKBITS)),
     TPixelFormat::pf24bit},
    {"RgbTilesDeflate", Content::Rgb,
     Tiled(Layout(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_ADOBE_DEFLATE)), TPixelFormat::pf24bit},
    {"RgbPlanarTilesLzw", Content::Rgb,
     Planar(Tiled(Layout(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW))), TPixelFormat::pf24bit},
    {"Rgb16", Content::Rgb16, Layout(PHOTOMETRIC_RGB, 16, 3), TPixelFormat::pf24bit},
    {"GreyUnassociatedAlpha", Content::GreyUnassociated,
     WithAlpha(Layout(PHOTOMETRIC_MINISBLACK, 8, 2), EXTRASAMPLE_UNASSALPHA),
     TPixelFormat::pf32bit},
    {"MinIsWhiteUnassociatedAlphaTiles", Content::GreyUnassociated,
     Tiled(
         WithAlpha(Layout(PHOTOMETRIC_MINISWHITE, 8, 2, COMPRESSION_LZW), EXTRASAMPLE_UNASSALPHA)),
     TPixelFormat::pf32bit},
    {"Grey16UnassociatedAlpha", Content::GreyUnassociated,
     WithAlpha(Layout(PHOTOMETRIC_MINISBLACK, 16, 2), EXTRASAMPLE_UNASSALPHA),
     TPixelFormat::pf32bit},
    {"Grey16UnassociatedAlphaPlanar", Content::GreyUnassociated,
     Planar(WithAlpha(Layout(PHOTOMETRIC_MINISBLACK, 16, 2), EXTRASAMPLE_UNASSALPHA)),
     TPixelFormat::pf32bit},
    {"GreyAssociatedAlpha", Content::GreyAssociated,
     WithAlpha(Layout(PHOTOMETRIC_MINISBLACK, 8, 2), EXTRASAMPLE_ASSOCALPHA), TPixelFormat::pf32bit,
     2},
    {"GreyAssociatedAlphaTiles", Content::GreyAssociated,
     Tiled(WithAlpha(Layout(PHOTOMETRIC_MINISBLACK, 8, 2), EXTRASAMPLE_ASSOCALPHA)),
     TPixelFormat::pf32bit, 2},
    {"RgbUnassociatedAlpha", Content::Unassociated,
     WithAlpha(Layout(PHOTOMETRIC_RGB, 8, 4), EXTRASAMPLE_UNASSALPHA), TPixelFormat::pf32bit},
    {"RgbUnassociatedAlphaPlanarTilesLzw", Content::Unassociated,
     Planar(
         Tiled(WithAlpha(Layout(PHOTOMETRIC_RGB, 8, 4, COMPRESSION_LZW), EXTRASAMPLE_UNASSALPHA))),
     TPixelFormat::pf32bit},
    {"Rgb16UnassociatedAlpha", Content::Unassociated,
     WithAlpha(Layout(PHOTOMETRIC_RGB, 16, 4), EXTRASAMPLE_UNASSALPHA), TPixelFormat::pf32bit},
    {"Rgb16UnassociatedAlphaTilesDeflate", Content::Unassociated,
     Tiled(WithAlpha(Layout(PHOTOMETRIC_RGB, 16, 4, COMPRESSION_ADOBE_DEFLATE),
                     EXTRASAMPLE_UNASSALPHA)),
     TPixelFormat::pf32bit},
    {"Rgb16UnassociatedAlphaPlanar", Content::Unassociated,
     Planar(WithAlpha(Layout(PHOTOMETRIC_RGB, 16, 4), EXTRASAMPLE_UNASSALPHA)),
     TPixelFormat::pf32bit},
    {"RgbAssociatedAlphaPlanar", Content::Associated,
     Planar(WithAlpha(Layout(PHOTOMETRIC_RGB, 8, 4), EXTRASAMPLE_ASSOCALPHA)),
     TPixelFormat::pf32bit, 2},
    {"RgbUnspecifiedExtraSample", Content::Rgb,
     WithAlpha(Layout(PHOTOMETRIC_RGB, 8, 4, COMPRESSION_LZW), EXTRASAMPLE_UNSPECIFIED),
     TPixelFormat::pf24bit},
    {"RgbUnspecifiedExtraSamplePlanar", Content::Rgb,
     Planar(WithAlpha(Layout(PHOTOMETRIC_RGB, 8, 4), EXTRASAMPLE_UNSPECIFIED)),
     TPixelFormat::pf24bit},
    {"Rgb16UnspecifiedExtraSamplePlanarTilesDeflate", Content::Rgb16,
     Planar(Tiled(WithAlpha(Layout(PHOTOMETRIC_RGB, 16, 4, COMPRESSION_ADOBE_DEFLATE),
                            EXTRASAMPLE_UNSPECIFIED))),
     TPixelFormat::pf24bit},
    {"Cmyk8", Content::Cmyk, Layout(PHOTOMETRIC_SEPARATED, 8, 4), TPixelFormat::pf24bit},
    {"Cmyk16Lzw", Content::Cmyk, Layout(PHOTOMETRIC_SEPARATED, 16, 4, COMPRESSION_LZW),
     TPixelFormat::pf24bit},
    {"FirstOfTwoPages", Content::Rgb, WithSecondPage(Layout(PHOTOMETRIC_RGB, 8, 3)),
     TPixelFormat::pf24bit},
    {"YCbCrJpeg", Content::Rgb, Jpeg(Layout(PHOTOMETRIC_YCBCR, 8, 3, COMPRESSION_JPEG)),
     TPixelFormat::pf24bit, 10},
};

class TiffRead : public testing::TestWithParam<TiffCase> {};

TEST_P(TiffRead, GivesTheWrittenPicture) {
    const TiffCase& c = GetParam();
    // libtiff can be built without some codecs, and cases that need a missing codec are skipped
    // rather than failed.
    if (TIFFIsCODECConfigured(c.Layout.Compression) == 0) {
        GTEST_SKIP() << "libtiff lacks this codec";
    }
    // The file is built in memory from Sample and loaded through a stream, with no file on disk.
    TMemoryStream stream(test::WriteTiff(
        c.Layout, kWidth, kHeight, [&c](int x, int y, int ch) { return Sample(c, x, y, ch); }));
    TTIFFGraphic graphic;
    graphic.LoadFromStream(stream);
    ASSERT_EQ(graphic.Width(), kWidth);
    ASSERT_EQ(graphic.Height(), kHeight);
    EXPECT_EQ(graphic.PixelFormat(), c.Format);
    EXPECT_TRUE(test::PixelsMatch(
        graphic, [&c](int x, int y) { return Expected(c, x, y); }, c.Tolerance));
    // Palettes of up to 8 bits stay indexed, with one table entry per possible index. Pixel 5 of
    // row 2 holds its raw index: 17 at 8 bits, or 17 % 16 = 1 at 4 bits.
    if (c.Kind == Content::Palette && c.Format == TPixelFormat::pf8bit) {
        EXPECT_EQ(graphic.Colors().size(), std::size_t{1} << c.Layout.BitsPerSample);
        EXPECT_EQ(graphic.ScanLine(2)[5], (5 * 3 + 2) % (1 << c.Layout.BitsPerSample));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TiffRead, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// Depths libtiff's RGBA routines do not take: each sample is scaled to 8 bits, rounded.
// Eight-bit RGB and grey go straight into the picture's rows: whole uncompressed strips where the
// rows have no padding (widths of 16 and 20), row by row where they have (21); rows of many pixels
// (64), strips of one row (libtiff splits a single uncompressed strip), a last strip cut short, and
// more strips than are read from the file at once (800 x 500).
TEST(TiffRead, EightBitRowsOfEveryWidthAndStrip) {
    const TiffLayout layouts[] = {Layout(PHOTOMETRIC_RGB, 8, 3),
                                  Layout(PHOTOMETRIC_MINISBLACK, 8, 1),
                                  Layout(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW)};
    // Each layout is copied so that RowsPerStrip can be set for each pass.
    for (TiffLayout layout : layouts) {
        for (const auto& [width, height] :
             {std::pair{16, kHeight}, std::pair{20, kHeight}, std::pair{21, kHeight},
              std::pair{64, kHeight}, std::pair{800, 500}}) {
            // Three rows per strip over 19 rows gives seven strips, the last holding one row; over
            // 500 rows it gives 167 strips.
            for (const auto rowsPerStrip : {3u, static_cast<std::uint32_t>(height)}) {
                SCOPED_TRACE(testing::Message()
                             << layout.SamplesPerPixel << " samples, compression "
                             << layout.Compression << ", width " << width << ", " << rowsPerStrip
                             << " rows a strip");
                layout.RowsPerStrip = rowsPerStrip;
                const bool grey = layout.SamplesPerPixel == 1;
                TMemoryStream stream(
                    test::WriteTiff(layout, width, height, [&](int x, int y, int ch) {
                        const TRGBQuad p = Source(x, y);
                        const int rgb[] = {p.Red, p.Green, p.Blue};
                        return static_cast<std::uint32_t>(grey ? Level(x, y) : rgb[ch]);
                    }));
                TTIFFGraphic graphic;
                graphic.LoadFromStream(stream);
                ASSERT_EQ(graphic.Width(), width);
                ASSERT_EQ(graphic.Height(), height);
                EXPECT_TRUE(test::PixelsMatch(graphic, [&](int x, int y) {
                    const TRGBQuad p = Source(x, y);
                    // The expected pixel is Source's colour, opaque, and a grey file shows its
                    // level in all three components.
                    return grey ? Grey(Level(x, y)) : TRGBQuad{p.Blue, p.Green, p.Red, 255};
                }));
            }
        }
    }
}

TEST(TiffRead, ScalesSamplesOfAnyDepthToEightBits) {
    struct DepthCase {
        const char* Name;
        TiffLayout Layout;
        bool Alpha;
    };
    const DepthCase cases[] = {
        {"RGB at 2 bits", Layout(PHOTOMETRIC_RGB, 2, 3), false},
        {"RGB at 12 bits in planes", Planar(Layout(PHOTOMETRIC_RGB, 12, 3, COMPRESSION_LZW)),
         false},
        {"grey at 6 bits", Layout(PHOTOMETRIC_MINISBLACK, 6, 1), false},
        {"white-is-zero at 14 bits", Layout(PHOTOMETRIC_MINISWHITE, 14, 1), false},
        {"grey and alpha at 4 bits",
         WithAlpha(Layout(PHOTOMETRIC_MINISBLACK, 4, 2), EXTRASAMPLE_UNASSALPHA), true},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The largest sample at this depth, for example 3 at 2 bits or 4095 at 12 bits.
        const std::uint32_t max = (1u << c.Layout.BitsPerSample) - 1;
        const auto sample = [max](int x, int y, int channel) {
            // Values vary with position and channel and are wrapped into the depth's range.
            return (static_cast<std::uint32_t>(x * 7 + y * 3) + 5u * channel) % (max + 1);
        };
        const auto level = [max](std::uint32_t value) {
            // Rounds to the nearest 8-bit level. At 2 bits, 1 gives (255 + 1) / 3 = 85; at 12
            // bits, 2048 gives 524287 / 4095 = 128.
            return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
        };
        TMemoryStream stream(test::WriteTiff(c.Layout, kWidth, kHeight, sample));
        TTIFFGraphic graphic;
        graphic.LoadFromStream(stream);
        // White-is-zero files are inverted after scaling, so the expected level is 255 minus the
        // scaled one.
        const bool white = c.Layout.Photometric == PHOTOMETRIC_MINISWHITE;
        EXPECT_TRUE(test::PixelsMatch(graphic, [&](int x, int y) {
            if (c.Layout.Photometric == PHOTOMETRIC_RGB) {
                return TRGBQuad{level(sample(x, y, 2)), level(sample(x, y, 1)),
                                level(sample(x, y, 0)), 255};
            }
            const std::uint8_t grey = level(sample(x, y, 0));
            TRGBQuad pixel = Grey(white ? static_cast<std::uint8_t>(255 - grey) : grey);
            // The 4-bit alpha is scaled in the same way as grey; without alpha, pixels are opaque.
            pixel.Reserved = c.Alpha ? level(sample(x, y, 1)) : 255;
            return pixel;
        }));
    }
}

// Lab relative to the file's white point (D50 without one): its white shows white whatever the
// white point, and colours come through it to sRGB.
TEST(TiffRead, LabShowsThroughItsWhitePoint) {
    struct LabCase {
        const char* Name;
        std::uint16_t Photometric;
        std::uint16_t Bits;
        std::vector<float> WhitePoint;
        std::uint32_t Samples[4][3];
        TRGBQuad Expected[4];
        int Tolerance; // 8-bit L* steps by 0.4, which moves dark sRGB levels far
    };
    constexpr TRGBQuad kWhite{255, 255, 255, 255};
    constexpr TRGBQuad kRed{0, 0, 255, 255};
    constexpr TRGBQuad kGreen{0, 255, 0, 255};
    constexpr TRGBQuad kBlue{255, 0, 0, 255};
    constexpr TRGBQuad kGrey{128, 128, 128, 255};
    const LabCase cases[] = {
        // a* and b* signed; sRGB's primaries as Lab under D50.
        {"CIE Lab, 8 bits, D50",
         PHOTOMETRIC_CIELAB,
         8,
         {},
         {{138, 81, 70}, {224, 177, 81}, {75, 68, 144}, {255, 0, 0}},
         {kRed, kGreen, kBlue, kWhite},
         12},
        // a* and b* in 256ths; the primaries under D65.
        {"CIE Lab, 16 bits, D65",
         PHOTOMETRIC_CIELAB,
         16,
         {0.3127f, 0.3290f},
         {{34891, 20504, 17204}, {57497, 43473, 21294}, {21166, 20272, 37924}, {35117, 0, 0}},
         {kRed, kGreen, kBlue, kGrey},
         1},
        // a* and b* offset by 128.
        {"ICC Lab, 8 bits, illuminant A",
         PHOTOMETRIC_ICCLAB,
         8,
         {0.4476f, 0.4074f},
         {{255, 128, 128}, {0, 128, 128}, {137, 128, 128}, {255, 128, 128}},
         {kWhite, {0, 0, 0, 255}, kGrey, kWhite},
         1},
    };
    // Each case is a 4 x 1 picture in which pixel x stores Samples[x] and must show Expected[x].
    for (const LabCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TiffLayout layout = Layout(c.Photometric, c.Bits, 3);
        layout.WhitePoint = c.WhitePoint;
        TMemoryStream stream(test::WriteTiff(
            layout, 4, 1, [&c](int x, int, int channel) { return c.Samples[x][channel]; }));
        TTIFFGraphic graphic;
        graphic.LoadFromStream(stream);
        // Every Lab case must read as 24-bit colour.
        EXPECT_EQ(graphic.PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_TRUE(test::PixelsMatch(
            graphic, [&c](int x, int) { return c.Expected[x]; }, c.Tolerance));
    }
}

TEST(TiffOrientation, ShowsEveryOrientationUpright) {
    // The picture as it is to be seen, three wide and two high: a b c over d e f.
    const auto colour = [](char letter) {
        // Each letter gets its own colour: a gives {0, 250, 5} and b gives {40, 220, 205}.
        const auto i = static_cast<std::uint8_t>(letter - 'a');
        return TRGBQuad{static_cast<std::uint8_t>(40 * i), static_cast<std::uint8_t>(250 - 30 * i),
                        static_cast<std::uint8_t>(i % 2 * 200 + 5), 255};
    };
    const std::string upright[] = {"abc", "def"};
    // The stored rows, by the Orientation tag's definitions: where the 0th row and the 0th
    // column lie in the picture as seen.
    const struct {
        std::uint16_t Orientation;
        std::vector<std::string> Rows;
    } cases[] = {
        {ORIENTATION_TOPLEFT, {"abc", "def"}},      // row 0 top, column 0 left
        {ORIENTATION_TOPRIGHT, {"cba", "fed"}},     // row 0 top, column 0 right
        {ORIENTATION_BOTRIGHT, {"fed", "cba"}},     // row 0 bottom, column 0 right
        {ORIENTATION_BOTLEFT, {"def", "abc"}},      // row 0 bottom, column 0 left
        {ORIENTATION_LEFTTOP, {"ad", "be", "cf"}},  // row 0 left, column 0 top
        {ORIENTATION_RIGHTTOP, {"cf", "be", "ad"}}, // row 0 right, column 0 top
        {ORIENTATION_RIGHTBOT, {"fc", "eb", "da"}}, // row 0 right, column 0 bottom
        {ORIENTATION_LEFTBOT, {"da", "eb", "fc"}},  // row 0 left, column 0 bottom
    };
    // Through libtiff's own conversion and through the straight-alpha samples.
    const TiffLayout layouts[] = {
        Layout(PHOTOMETRIC_RGB, 8, 3),
        Planar(Tiled(WithAlpha(Layout(PHOTOMETRIC_RGB, 16, 4), EXTRASAMPLE_UNASSALPHA))),
    };
    for (const TiffLayout& base : layouts) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "orientation " << c.Orientation << ", "
                                            << base.BitsPerSample << " bits");
            TiffLayout layout = base;
            layout.Orientation = c.Orientation;
            // 16-bit samples are the 8-bit colours times 257, so alpha 255 becomes 65535, fully
            // opaque.
            const int scale = layout.BitsPerSample == 16 ? 257 : 1;
            // Width is the length of a stored row and height the number of rows, so the four
            // rotated orientations store 2 x 3 pixels yet must read as 3 x 2.
            TMemoryStream stream(
                test::WriteTiff(layout, static_cast<int>(c.Rows[0].size()),
                                static_cast<int>(c.Rows.size()), [&](int x, int y, int channel) {
                                    const TRGBQuad p = colour(c.Rows[y][x]);
                                    const int rgba[] = {p.Red, p.Green, p.Blue, p.Reserved};
                                    return static_cast<std::uint32_t>(rgba[channel] * scale);
                                }));
            TTIFFGraphic graphic;
            graphic.LoadFromStream(stream);
            ASSERT_EQ(graphic.Width(), 3);
            ASSERT_EQ(graphic.Height(), 2);
            EXPECT_TRUE(
                test::PixelsMatch(graphic, [&](int x, int y) { return colour(upright[y][x]); }));
        }
    }
}

// Rows of 21 pixels are padded in the picture, rows of 20 are not.
std::vector<std::uint8_t> SmallRgbTiff(std::uint16_t compression = COMPRESSION_NONE,
                                       int width = kWidth) {
    return test::WriteTiff(Layout(PHOTOMETRIC_RGB, 8, 3, compression), width, kHeight,
                           [](int x, int y, int c) {
                               const TRGBQuad p = Source(x, y);
                               const std::uint8_t rgb[] = {p.Red, p.Green, p.Blue};
                               return std::uint32_t{rgb[c]};
                           });
}

// A little-endian file of one 8-bit grey strip whose header claims width x height.
std::vector<std::uint8_t> ClaimedSize(std::uint32_t width, std::uint32_t height) {
    // 'II' marks a little-endian file, 42 is TIFF's magic number, and the first directory starts
    // at byte 8.
    std::vector<std::uint8_t> file = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const auto put16 = [&file](std::uint32_t v) {
        file.push_back(static_cast<std::uint8_t>(v));
        file.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    // TIFF tags in order: width, height, 8 bits per sample, no compression, black-is-zero, strip
    // at offset 200, one sample, one strip holding all rows, and width * height strip bytes.
    const std::uint32_t tags[][2] = {{256, width}, {257, height}, {258, 8},
                                     {259, 1},     {262, 1},      {273, 200},
                                     {277, 1},     {278, height}, {279, width * height}};
    // Each entry is 12 bytes: tag, type, a count of 1, and the value itself.
    put16(std::size(tags));
    for (const auto& tag : tags) {
        put16(tag[0]);
        put16(4); // LONG
        put32(1);
        put32(tag[1]);
    }
    // A next-directory offset of 0 ends the chain after this one directory.
    put32(0);
    // The directory ends at byte 8 + 2 + 9 * 12 + 4 = 122. Padding to 216 with 0x80 leaves 16
    // bytes of grey from offset 200.
    file.resize(216, 0x80);
    return file;
}

TEST(TiffReadErrors, RefusesWhatIsNotAReadableTiff) {
    struct Bad {
        const char* Name;
        std::vector<std::uint8_t> File;
        const char* Message;
    };
    // Separated photometric with only two samples per pixel, which must be refused as unsupported.
    std::vector<std::uint8_t> separatedTwoSamples = test::WriteTiff(
        Layout(PHOTOMETRIC_SEPARATED, 8, 2), 4, 4, [](int, int, int) { return 1u; });
    // ClaimedSize(64, 64) wants 4096 strip bytes at offset 200 of a 216-byte file, so its data
    // runs past the end. 20000 x 20000 exceeds the pixel budget whatever the file holds.
    const Bad cases[] = {
        {"empty", {}, "Invalid TIFF file."},
        {"bitmap", test::WriteBmp24(4, 4, [](int, int) { return TColor{}; }), "Invalid TIFF file."},
        {"header without directory", {'I', 'I', 42, 0, 0xF0, 0, 0, 0}, "Invalid TIFF file."},
        {"zero width", ClaimedSize(0, 4), "Invalid TIFF file."},
        {"beyond the pixel budget", ClaimedSize(20000, 20000), "TIFF image too large."},
        {"2^32 pixels", ClaimedSize(65536, 65536), "TIFF image too large."},
        // Uncompressed samples cannot expand: 25 MB of grey from 216 bytes.
        {"uncompressed beyond the file", ClaimedSize(5000, 5000), "TIFF image too large."},
        {"strip beyond the end", ClaimedSize(64, 64), "Damaged TIFF image data."},
        {"two-sample separated", separatedTwoSamples, "Unsupported TIFF image format."},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.Name);
        TTIFFGraphic graphic;
        // SmallRgbTiff is loaded first. Each bad file must fail with its message and leave that
        // picture in place.
        EXPECT_TRUE(test::RefusedKeepingPicture(graphic, SmallRgbTiff(), bad.File, bad.Message));
    }
}

// The file with the data of its last strip or tile placed past its end. libtiff writes the
// directory last, so a file cut short loses it first; this reaches the pixel data instead.
std::vector<std::uint8_t> LastBlockPastTheEnd(std::vector<std::uint8_t> file) {
    const auto u16 = [&file](std::size_t at) {
        // at() throws rather than read outside the vector, so a directory that points past the end
        // stops the helper instead of reading unowned memory.
        return static_cast<std::uint32_t>(file.at(at) | file.at(at + 1) << 8);
    };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    EXPECT_EQ(file[0], 'I'); // libtiff writes in the host's order
    // The first directory's offset sits at byte 4, and the directory's first two bytes count its
    // 12-byte entries.
    const std::size_t directory = u32(4);
    for (std::size_t entry = directory + 2; entry < directory + 2 + 12 * u16(directory);
         entry += 12) {
        if (u16(entry) == TIFFTAG_STRIPOFFSETS || u16(entry) == TIFFTAG_TILEOFFSETS) {
            EXPECT_EQ(u16(entry + 2), 4u); // LONG
            const std::uint32_t count = u32(entry + 4);
            // With a single block, its offset is stored in the entry itself at entry + 8.
            // Otherwise that field points to the offset array, and the last offset lies 4 * (count
            // - 1) bytes into it.
            const std::size_t last = (count == 1 ? entry + 8 : u32(entry + 8)) + 4 * (count - 1);
            // Points 64 bytes past the end, so no part of the block can be read.
            const auto past = static_cast<std::uint32_t>(file.size() + 64);
            for (int i = 0; i < 4; ++i) {
                // Written little-endian to match the 'I' byte order checked above.
                file.at(last + i) = static_cast<std::uint8_t>(past >> 8 * i);
            }
        }
    }
    return file;
}

TEST(TiffReadErrors, PixelDataPastTheEndIsDamaged) {
    const TiffLayout layouts[] = {
        Layout(PHOTOMETRIC_RGB, 8, 3),
        Tiled(Layout(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW)),
        WithAlpha(Layout(PHOTOMETRIC_MINISBLACK, 8, 2), EXTRASAMPLE_UNASSALPHA),
        Tiled(WithAlpha(Layout(PHOTOMETRIC_RGB, 16, 4), EXTRASAMPLE_UNASSALPHA)),
        Planar(WithAlpha(Layout(PHOTOMETRIC_RGB, 8, 4, COMPRESSION_LZW), EXTRASAMPLE_UNASSALPHA)),
    };
    for (const TiffLayout& layout : layouts) {
        // Widths of 21 and 20 cover rows with and without padding in the picture.
        for (const int width : {kWidth, 20}) {
            SCOPED_TRACE(testing::Message() << layout.SamplesPerPixel << " samples of "
                                            << layout.BitsPerSample << " bits, tile " << layout.Tile
                                            << ", planar " << layout.Planar << ", width " << width);
            const auto file = LastBlockPastTheEnd(test::WriteTiff(
                layout, width, kHeight, [](int x, int y, int c) { return (x + y + c) % 2u; }));
            TTIFFGraphic graphic;
            EXPECT_TRUE(test::RefusedKeepingPicture(graphic, SmallRgbTiff(), file,
                                                    "Damaged TIFF image data."));
        }
    }
}

TEST(TiffReadErrors, AnAlphaSampleMissingFromThePixelsIsNotRead) {
    // One sample per pixel, though the file calls a sample alpha: the grey shows, opaque.
    TiffLayout layout = WithAlpha(Layout(PHOTOMETRIC_MINISBLACK, 8, 1), EXTRASAMPLE_UNASSALPHA);
    TMemoryStream stream(
        test::WriteTiff(layout, kWidth, kHeight, [](int x, int y, int) { return Level(x, y); }));
    TTIFFGraphic graphic;
    graphic.LoadFromStream(stream);
    EXPECT_TRUE(test::PixelsMatch(graphic, [](int x, int y) { return Grey(Level(x, y)); }));
}

TEST(TiffReadErrors, ClaimedSizeWithinTheFileLoads) {
    // A 4 x 2 grey picture needs 8 bytes, within the 16 bytes of 0x80 from offset 200, so it loads
    // and shows grey 0x80 everywhere.
    TMemoryStream stream(ClaimedSize(4, 2));
    TTIFFGraphic graphic;
    graphic.LoadFromStream(stream);
    EXPECT_TRUE(test::PixelsMatch(graphic, [](int, int) { return Grey(0x80); }));
}

TEST(TiffReadErrors, TruncatedFilesFailAndKeepThePreviousPicture) {
    for (const auto compression : {COMPRESSION_NONE, COMPRESSION_LZW}) {
        for (const int width : {kWidth, 20}) {
            TTIFFGraphic graphic;
            EXPECT_TRUE(
                test::EveryCutRefusedKeepingPicture(graphic, SmallRgbTiff(compression, width)));
            // Once every cut has been refused, the graphic must still hold the whole picture,
            // fully opaque.
            EXPECT_TRUE(test::PixelsMatch(graphic, [](int x, int y) {
                TRGBQuad p = Source(x, y);
                p.Reserved = 255;
                return p;
            }));
        }
    }
}

TEST(TiffRegistration, TifAndTiffLoadAsTiffGraphics) {
    // b.TIFF checks the uppercase long form; both names must load a TTIFFGraphic that is also the
    // bitmap type.
    test::ExpectLoadsAsBitmapSubclass<TTIFFGraphic>(SmallRgbTiff(), {"a.tif", "b.TIFF"});
}

} // namespace
} // namespace quarnel
