// SPDX-License-Identifier: MIT
#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/formats/psd/PSDGraphic.h"
#include "pictures/formats/psd/PsdFile.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/formats/BitmapPixels.h"
#include "tests/support/formats/FieldPatch.h"
#include "tests/support/formats/PictureLoad.h"
#include "tests/support/formats/PsdWriter.h"
#include "tests/support/formats/ReaderChecks.h"

#include <gtest/gtest.h>

#include <bit>

namespace quarnel {
namespace {

using test::PsdLayout;

constexpr int kWidth = 11;
constexpr int kHeight = 7;

enum Mode : std::uint16_t {
    Bitmap = 0,
    Grey = 1,
    Indexed = 2,
    Rgb = 3,
    Cmyk = 4,
    Multi = 7,
    Duotone = 8,
    Lab = 9
};

// 8-bit sample of channel c, in runs of two along a row so that PackBits repeats as well.
std::uint8_t Value(int c, int x, int y) {
    return static_cast<std::uint8_t>((x / 2) * 37 + y * 11 + c * 70);
}
TRGBQuad IndexedColour(int i) {
    return {static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(255 - i),
            static_cast<std::uint8_t>(i), 255};
}
bool NoInk(int x, int y) {
    return (x + y) % 2 == 0;
}

struct PsdCase {
    const char* Name;
    PsdLayout Layout;
    TPixelFormat Format;
};

PsdLayout Layout(Mode mode, std::uint16_t depth, std::uint16_t channels, std::uint16_t compression,
                 std::optional<std::int16_t> layerCount = std::nullopt) {
    PsdLayout layout;
    layout.Mode = mode;
    layout.Depth = depth;
    layout.Channels = channels;
    layout.Compression = compression;
    layout.Width = kWidth;
    layout.Height = kHeight;
    layout.LayerCount = layerCount;
    if (mode == Indexed) {
        layout.ModeData.resize(768);
        for (int i = 0; i < 256; ++i) {
            const TRGBQuad c = IndexedColour(i);
            layout.ModeData[i] = c.Red;
            layout.ModeData[256 + i] = c.Green;
            layout.ModeData[512 + i] = c.Blue;
        }
    } else if (mode == Duotone) {
        layout.ModeData.assign(524, 7); // opaque duotone data, passed over
    }
    layout.Resources = {'8', 'B', 'I', 'M', 0x03, 0xED, 0, 0, 0, 0, 0, 0};
    return layout;
}
PsdLayout Large(PsdLayout layout) {
    layout.Version = 2;
    return layout;
}

bool HasAlpha(const PsdLayout& layout) {
    return layout.LayerCount && *layout.LayerCount < 0;
}

std::uint32_t Sample(const PsdLayout& layout, int c, int x, int y) {
    if (layout.Depth == 1) {
        return Value(0, x, y) & 1;
    }
    const std::uint8_t v = Value(c, x, y);
    if (layout.Depth == 32) {
        // Floats, the darkest and lightest beyond 0..1 to check the clamping.
        const float f = v == 0 ? -0.5f : v == 255 ? 1.5f : v / 255.0f;
        return std::bit_cast<std::uint32_t>(f);
    }
    if (layout.Mode == Cmyk && c == 3) {
        return NoInk(x, y) ? (1u << layout.Depth) - 1 : 0;
    }
    // Off the exact multiples of 257, to check the rounding to 8 bits.
    return layout.Depth == 16 ? v * 257u + (v < 255 ? 100 : 0) : v;
}

TRGBQuad Expected(const PsdLayout& layout, int x, int y) {
    const std::uint8_t v = Value(0, x, y);
    const std::uint8_t alpha = HasAlpha(layout) ? Value(layout.Mode == Rgb    ? 3
                                                        : layout.Mode == Cmyk ? 4
                                                                              : 1,
                                                        x, y)
                                                : 255;
    switch (layout.Mode) {
    case Bitmap:
        return (v & 1) != 0 ? TRGBQuad{0, 0, 0, 255} : TRGBQuad{255, 255, 255, 255};
    case Indexed:
        return IndexedColour(v);
    case Multi:
        if (layout.Channels < 3) {
            return {v, v, v, 255};
        }
        [[fallthrough]];
    case Rgb:
        return {Value(2, x, y), Value(1, x, y), v, alpha};
    case Cmyk:
        return NoInk(x, y) ? TRGBQuad{Value(2, x, y), Value(1, x, y), v, alpha}
                           : TRGBQuad{0, 0, 0, alpha};
    default:
        return {v, v, v, alpha};
    }
}

const PsdCase kCases[] = {
    {"Bitmap1Raw", Layout(Bitmap, 1, 1, 0), TPixelFormat::pf8bit},
    {"Bitmap1PackBits", Layout(Bitmap, 1, 1, 1), TPixelFormat::pf8bit},
    {"Grey8Raw", Layout(Grey, 8, 1, 0), TPixelFormat::pf8bit},
    {"Grey8PackBits", Layout(Grey, 8, 1, 1), TPixelFormat::pf8bit},
    {"Grey16Raw", Layout(Grey, 16, 1, 0), TPixelFormat::pf8bit},
    {"Grey16PackBits", Layout(Grey, 16, 1, 1), TPixelFormat::pf8bit},
    {"GreyWithSavedSelection", Layout(Grey, 8, 2, 1, 1), TPixelFormat::pf8bit},
    {"GreyWithTransparency", Layout(Grey, 8, 2, 1, -1), TPixelFormat::pf32bit},
    {"Duotone8", Layout(Duotone, 8, 1, 1), TPixelFormat::pf8bit},
    {"Duotone16", Layout(Duotone, 16, 1, 0), TPixelFormat::pf8bit},
    {"Indexed8Raw", Layout(Indexed, 8, 1, 0), TPixelFormat::pf8bit},
    {"Indexed8PackBits", Layout(Indexed, 8, 1, 1), TPixelFormat::pf8bit},
    {"Rgb8Raw", Layout(Rgb, 8, 3, 0), TPixelFormat::pf24bit},
    {"Rgb8PackBits", Layout(Rgb, 8, 3, 1), TPixelFormat::pf24bit},
    {"Rgb16Raw", Layout(Rgb, 16, 3, 0), TPixelFormat::pf24bit},
    {"Rgb16PackBits", Layout(Rgb, 16, 3, 1), TPixelFormat::pf24bit},
    {"Rgb32FloatRaw", Layout(Rgb, 32, 3, 0), TPixelFormat::pf24bit},
    {"Rgb32FloatPackBits", Layout(Rgb, 32, 3, 1), TPixelFormat::pf24bit},
    {"Rgb32FloatWithTransparency", Layout(Rgb, 32, 4, 0, -1), TPixelFormat::pf32bit},
    {"Grey32Float", Layout(Grey, 32, 1, 0), TPixelFormat::pf8bit},
    {"RgbWith53SavedSelections", Layout(Rgb, 8, 56, 1), TPixelFormat::pf24bit},
    {"RgbWithTransparencyAnd52More", Layout(Rgb, 16, 56, 1, -1), TPixelFormat::pf32bit},
    {"MultichannelOne", Layout(Multi, 8, 1, 1), TPixelFormat::pf8bit},
    {"MultichannelTwo", Layout(Multi, 16, 2, 0), TPixelFormat::pf8bit},
    {"MultichannelThree", Layout(Multi, 8, 3, 1), TPixelFormat::pf24bit},
    {"MultichannelFive", Layout(Multi, 8, 5, 0), TPixelFormat::pf24bit},
    {"RgbWithSavedSelections", Layout(Rgb, 8, 5, 1), TPixelFormat::pf24bit},
    {"RgbWithTransparency", Layout(Rgb, 8, 5, 1, -2), TPixelFormat::pf32bit},
    {"Cmyk8Raw", Layout(Cmyk, 8, 4, 0), TPixelFormat::pf24bit},
    {"Cmyk16PackBits", Layout(Cmyk, 16, 4, 1), TPixelFormat::pf24bit},
    {"CmykWithTransparency", Layout(Cmyk, 8, 5, 0, -1), TPixelFormat::pf32bit},
    {"LargeDocumentRgbPackBits", Large(Layout(Rgb, 8, 3, 1)), TPixelFormat::pf24bit},
    {"LargeDocumentWithTransparency", Large(Layout(Rgb, 16, 4, 0, -1)), TPixelFormat::pf32bit},
};

class PsdRead : public testing::TestWithParam<PsdCase> {};

TEST_P(PsdRead, GivesTheMergedPicture) {
    const PsdLayout& layout = GetParam().Layout;
    TMemoryStream stream(
        test::WritePsd(layout, [&layout](int c, int x, int y) { return Sample(layout, c, x, y); }));
    TPSDGraphic graphic;
    graphic.LoadFromStream(stream);
    ASSERT_EQ(graphic.Width(), kWidth);
    ASSERT_EQ(graphic.Height(), kHeight);
    EXPECT_EQ(graphic.PixelFormat(), GetParam().Format);
    EXPECT_TRUE(
        test::PixelsMatch(graphic, [&layout](int x, int y) { return Expected(layout, x, y); }));
}

INSTANTIATE_TEST_SUITE_P(Files, PsdRead, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(PsdRead, LabGivesTheSrgbColours) {
    // White, black, mid grey and the sRGB primaries, as L (0-255), a + 128, b + 128 with D50 white.
    const std::uint8_t lab[][3] = {{255, 128, 128}, {0, 128, 128},  {137, 128, 128},
                                   {138, 209, 198}, {224, 49, 209}, {75, 196, 16}};
    const TRGBQuad expected[] = {{255, 255, 255, 255}, {0, 0, 0, 255},   {128, 128, 128, 255},
                                 {0, 0, 255, 255},     {0, 255, 0, 255}, {255, 0, 0, 255}};
    PsdLayout layout = Layout(Lab, 8, 3, 1);
    layout.Width = std::size(lab);
    layout.Height = 1;
    TMemoryStream stream(
        test::WritePsd(layout, [&lab](int c, int x, int) { return std::uint32_t{lab[x][c]}; }));
    TPSDGraphic graphic;
    graphic.LoadFromStream(stream);
    EXPECT_EQ(graphic.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_TRUE(test::PixelsMatch(
        graphic, [&expected](int x, int) { return expected[x]; }, 12));
}

std::vector<std::uint8_t> Written(const PsdLayout& layout) {
    return test::WritePsd(layout,
                          [&layout](int c, int x, int y) { return Sample(layout, c, x, y); });
}

TEST(PsdReadErrors, RefusesWhatIsNotAReadablePsd) {
    struct Bad {
        const char* Name;
        std::vector<std::uint8_t> File;
        const char* Message;
    };
    // Height and width in the header patched, the data left as written for 11 × 7.
    const auto size30000 =
        test::WithU32BE(test::WithU32BE(Written(Layout(Rgb, 8, 3, 1)), psd::kHeightOffset, 30000),
                        psd::kWidthOffset, 30000);
    PsdLayout shortPalette = Layout(Indexed, 8, 1, 0);
    shortPalette.ModeData.resize(767);
    const Bad cases[] = {
        {"empty", {}, "Invalid PSD file."},
        {"bitmap", test::WriteBmp24(4, 4, [](int, int) { return TColor{}; }), "Invalid PSD file."},
        {"version 3", test::WithU16BE(Written(Layout(Rgb, 8, 3, 0)), psd::kVersionOffset, 3),
         "Invalid PSD file."},
        {"no channels", test::WithU16BE(Written(Layout(Grey, 8, 1, 0)), psd::kChannelsOffset, 0),
         "Invalid PSD file."},
        {"fewer channels than the mode", Written(Layout(Rgb, 8, 2, 0)), "Invalid PSD file."},
        {"wider than PSD allows",
         test::WithU32BE(Written(Layout(Rgb, 8, 3, 0)), psd::kWidthOffset, 30001),
         "Invalid PSD file."},
        {"palette too short", Written(shortPalette), "Invalid PSD file."},
        {"57 channels", Written(Layout(Rgb, 8, 57, 0)), "Invalid PSD file."},
        {"colour mode 5", Written(Layout(Mode{5}, 8, 3, 0)), "Unsupported PSD colour mode."},
        {"32-bit CMYK", Written(Layout(Cmyk, 32, 4, 0)), "Unsupported PSD bit depth."},
        {"32-bit Lab", Written(Layout(Lab, 32, 3, 0)), "Unsupported PSD bit depth."},
        {"24-bit RGB", Written(Layout(Rgb, 24, 3, 0)), "Unsupported PSD bit depth."},
        {"1-bit grey", Written(Layout(Grey, 1, 1, 0)), "Unsupported PSD bit depth."},
        {"16-bit indexed", Written(Layout(Indexed, 16, 1, 0)), "Unsupported PSD bit depth."},
        {"ZIP compression", Written(Layout(Grey, 8, 1, 2)), "Unsupported PSD compression."},
        {"beyond the pixel budget", size30000, "PSD image too large."},
        // The resources' length, after the header and the empty colour mode data's length.
        {"resources beyond the end",
         test::WithU32BE(Written(Layout(Grey, 8, 1, 0)), psd::kHeaderSize + 4, 0x7F000000),
         "Truncated PSD file."},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.Name);
        TPSDGraphic graphic;
        EXPECT_TRUE(test::RefusedKeepingPicture(graphic, Written(Layout(Rgb, 8, 3, 0)), bad.File,
                                                bad.Message));
    }
}

TEST(PsdReadErrors, TruncatedFilesFailAndKeepThePreviousPicture) {
    for (const std::uint16_t compression : {0, 1}) {
        const PsdLayout layout = Layout(Rgb, 8, 3, compression);
        TPSDGraphic graphic;
        EXPECT_TRUE(test::EveryCutRefusedKeepingPicture(graphic, Written(layout)));
        EXPECT_TRUE(
            test::PixelsMatch(graphic, [&layout](int x, int y) { return Expected(layout, x, y); }));
    }
}

TEST(PsdReadErrors, DamagedRunsStayInsideTheirRow) {
    // Every row's run claims more bytes than the row holds, and the last row is short.
    PsdLayout layout = Layout(Grey, 8, 1, 1);
    layout.Width = 4;
    layout.Height = 2;
    auto file = Written(layout);
    // Up to the row lengths.
    file.resize(psd::kHeaderSize + 4 + 4 + layout.Resources.size() + 4 + 2);
    file.insert(file.end(), {0, 2, 0, 1, 0x81, 9, 0x05});
    TMemoryStream stream(file);
    TPSDGraphic graphic;
    graphic.LoadFromStream(stream);
    EXPECT_TRUE(test::PixelsMatch(graphic, [](int, int y) {
        const std::uint8_t level = y == 0 ? 9 : 0;
        return TRGBQuad{level, level, level, 255};
    }));
}

TEST(PsdRegistration, PsdAndPddLoadAsPsdGraphics) {
    test::ExpectLoadsAsBitmapSubclass<TPSDGraphic>(Written(Layout(Rgb, 8, 3, 1)),
                                                   {"a.psd", "b.PDD"});
}

} // namespace
} // namespace quarnel
