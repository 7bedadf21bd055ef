#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "imaging/formats/rla/RLAGraphic.h"
#include "tests/support/formats/BitmapPixels.h"
#include "tests/support/formats/PictureLoad.h"
#include "tests/support/formats/RlaWriter.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::RlaSpec;

// 8-bit level of channel c, in runs of three along a row so that both kinds of record occur.
std::uint8_t Value(int c, int x, int y) {
    return static_cast<std::uint8_t>((x / 3) * 29 + y * 17 + c * 61);
}

// The level at the given depth whose scaling back to 8 bits gives the level again.
std::uint32_t AtDepth(std::uint8_t level, int bits) {
    if (bits >= 8) {
        return (std::uint32_t{level} << (bits - 8)) | (std::uint32_t{level} >> (16 - bits));
    }
    return level >> (8 - bits);
}

struct RlaCase {
    const char* Name;
    RlaSpec Spec;
    TPixelFormat Format;
};

RlaSpec Spec(std::int16_t color, std::int16_t matte, std::int16_t colorBits = 8,
             std::int16_t matteBits = 8, std::int16_t aux = 0) {
    RlaSpec spec;
    spec.Left = 0;
    spec.Right = 12; // 13 wide
    spec.Bottom = 0;
    spec.Top = 6; // 7 high
    spec.ColorChannels = color;
    spec.MatteChannels = matte;
    spec.AuxChannels = aux;
    spec.ColorBits = colorBits;
    spec.MatteBits = matteBits;
    return spec;
}
RlaSpec Shifted(RlaSpec spec) {
    spec.Left = 300;
    spec.Right = 308;
    spec.Bottom = -20;
    spec.Top = -16;
    return spec;
}
int Width(const RlaSpec& s) {
    return s.Right - s.Left + 1;
}
int Height(const RlaSpec& s) {
    return s.Top - s.Bottom + 1;
}

std::uint32_t Sample(const RlaSpec& spec, int c, int x, int y) {
    const int bits = c < spec.ColorChannels                        ? spec.ColorBits
                     : c < spec.ColorChannels + spec.MatteChannels ? spec.MatteBits
                                                                   : 8;
    return AtDepth(Value(c, x, y), bits);
}

TRGBQuad Expected(const RlaSpec& spec, int x, int y) {
    const std::uint8_t alpha = spec.MatteChannels > 0 ? Value(spec.ColorChannels, x, y) : 255;
    if (spec.ColorChannels >= 3) {
        return {Value(2, x, y), Value(1, x, y), Value(0, x, y), alpha};
    }
    const std::uint8_t grey = Value(0, x, y);
    return {grey, grey, grey, alpha};
}

const RlaCase kCases[] = {
    {"Rgb8", Spec(3, 0), TPixelFormat::pf24bit},
    {"Rgb16", Spec(3, 0, 16), TPixelFormat::pf24bit},
    {"Rgb10", Spec(3, 0, 10), TPixelFormat::pf24bit},
    {"Grey8", Spec(1, 0), TPixelFormat::pf8bit},
    {"TwoChannelsAsGrey", Spec(2, 0), TPixelFormat::pf8bit},
    {"Rgb8Matte8", Spec(3, 1), TPixelFormat::pf32bit},
    {"Rgb16Matte8", Spec(3, 1, 16, 8), TPixelFormat::pf32bit},
    {"Rgb8Matte16", Spec(3, 1, 8, 16), TPixelFormat::pf32bit},
    {"GreyMatte", Spec(1, 1), TPixelFormat::pf32bit},
    {"FourColourChannelsMatteAndAux", Spec(4, 2, 8, 8, 3), TPixelFormat::pf32bit},
    {"RgbWithAuxChannels", Spec(3, 0, 8, 8, 2), TPixelFormat::pf24bit},
    {"ActiveWindowAwayFromTheOrigin", Shifted(Spec(3, 1)), TPixelFormat::pf32bit},
};

class RlaRead : public testing::TestWithParam<RlaCase> {};

TEST_P(RlaRead, GivesTheActiveWindowTopRowFirst) {
    const RlaSpec& spec = GetParam().Spec;
    TMemoryStream stream(
        test::WriteRla(spec, [&spec](int c, int x, int y) { return Sample(spec, c, x, y); }));
    TRLAGraphic graphic;
    graphic.LoadFromStream(stream);
    ASSERT_EQ(graphic.Width(), Width(spec));
    ASSERT_EQ(graphic.Height(), Height(spec));
    EXPECT_EQ(graphic.PixelFormat(), GetParam().Format);
    EXPECT_TRUE(test::PixelsMatch(graphic, [&spec](int x, int y) { return Expected(spec, x, y); }));
}

INSTANTIATE_TEST_SUITE_P(Files, RlaRead, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.Name); });

std::vector<std::uint8_t> Written(const RlaSpec& spec) {
    return test::WriteRla(spec, [&spec](int c, int x, int y) { return Sample(spec, c, x, y); });
}

std::vector<std::uint8_t> Patched(const RlaSpec& spec, std::size_t offset,
                                  std::vector<std::uint8_t> bytes) {
    auto file = Written(spec);
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
    return file;
}

TEST(RlaReadErrors, RefusesWhatIsNotAReadableRla) {
    struct Bad {
        const char* Name;
        std::vector<std::uint8_t> File;
        const char* Message;
    };
    const Bad cases[] = {
        {"empty", {}, "Invalid RLA file."},
        {"shorter than a header", std::vector<std::uint8_t>(739, 0), "Invalid RLA file."},
        {"right of the active window left of its left", Patched(Spec(3, 0), 10, {0xFF, 0xFF}),
         "Invalid RLA file."},
        {"no colour channels", Patched(Spec(3, 0), 20, {0, 0}), "Invalid RLA file."},
        {"negative matte count", Patched(Spec(3, 0), 22, {0xFF, 0xFF}), "Invalid RLA file."},
        {"float colour", Patched(Spec(3, 0), 18, {0, 4}), "Unsupported RLA channel format."},
        {"32-bit colour", Patched(Spec(3, 0, 16), 658, {0, 32}), "Unsupported RLA channel format."},
        {"zero-bit matte", Patched(Spec(3, 1), 662, {0, 0}), "Unsupported RLA channel format."},
        {"offset table beyond the end", Patched(Spec(3, 0), 14, {0x7F, 0}), "Truncated RLA file."},
        {"scan line beyond the end", Patched(Spec(3, 0), 740, {0x7F, 0, 0, 0}),
         "Truncated RLA file."},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.Name);
        TMemoryStream stream(bad.File);
        TRLAGraphic graphic;
        try {
            graphic.LoadFromStream(stream);
            ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), bad.Message);
        }
    }
}

TEST(RlaReadErrors, LargeWindowWithItsOffsetTableIsRefusedBeforeAllocating) {
    // 65536 × 4096 pixels: the offset table is there, the pixel data is not.
    std::vector<std::uint8_t> file = Written(Spec(3, 0));
    const std::uint8_t window[] = {0x80, 0, 0x7F, 0xFF, 0, 0, 0x0F, 0xFF};
    std::copy(std::begin(window), std::end(window), file.begin() + 8);
    file.resize(740);
    file.resize(740 + 4 * 4096, 0);
    TMemoryStream stream(file);
    TRLAGraphic graphic;
    try {
        graphic.LoadFromStream(stream);
        ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "RLA image too large.");
    }
}

TEST(RlaReadErrors, DamagedRecordsStayInsideTheirChannel) {
    // One grey 4-pixel row: a repeat of 100 bytes, then a literal that claims more than it holds.
    RlaSpec spec = Spec(1, 0);
    spec.Right = 3;
    spec.Top = 1;
    auto file = Written(spec);
    file.resize(740 + 8);
    const std::uint32_t second = 740 + 8 + 4;
    file[744] = 0;
    file[745] = 0;
    file[746] = static_cast<std::uint8_t>(second >> 8);
    file[747] = static_cast<std::uint8_t>(second);
    file.insert(file.end(), {0, 2, 99, 7});      // bottom row: 100 × 7
    file.insert(file.end(), {0, 3, 0xF0, 5, 6}); // top row: 16 literals, 2 present
    TMemoryStream stream(file);
    TRLAGraphic graphic;
    graphic.LoadFromStream(stream);
    const std::uint8_t top[] = {5, 6, 0, 0};
    EXPECT_TRUE(test::PixelsMatch(graphic, [&top](int x, int y) {
        const std::uint8_t level = y == 1 ? 7 : top[x];
        return TRGBQuad{level, level, level, 255};
    }));
}

TEST(RlaReadErrors, TruncatedFilesFailAndKeepThePreviousPicture) {
    const RlaSpec spec = Spec(3, 1, 16);
    const auto file = Written(spec);
    TRLAGraphic graphic;
    TMemoryStream whole(file);
    graphic.LoadFromStream(whole);
    for (std::size_t size = 0; size < file.size(); ++size) {
        SCOPED_TRACE(size);
        TMemoryStream cut(std::vector<std::uint8_t>(
            file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)));
        EXPECT_THROW(graphic.LoadFromStream(cut), EInvalidGraphic);
    }
    EXPECT_TRUE(test::PixelsMatch(graphic, [&spec](int x, int y) { return Expected(spec, x, y); }));
}

TEST(RlaRegistration, RlaAndRpfLoadAsRlaGraphics) {
    test::ExpectLoadsAsBitmapSubclass<TRLAGraphic>(Written(Spec(3, 1)), {"a.rla", "b.RPF"});
}

} // namespace
} // namespace quarnel
