// SPDX-License-Identifier: MIT
#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/formats/gif/GIFGraphic.h"
#include "pictures/picture/Picture.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/Refusal.h"
#include "tests/support/TempDir.h"
#include "tests/support/formats/BitmapPixels.h"
#include "tests/support/formats/GifWriter.h"
#include "tests/support/formats/PictureLoad.h"
#include "tests/support/formats/ReaderChecks.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::GifLayout;

// Gives each index a colour from the seed. Components wrap through the uint8_t cast, e.g. i * 3 +
// seed past 255.
std::vector<TColor> Colours(int count, int seed) {
    std::vector<TColor> colors;
    for (int i = 0; i < count; ++i) {
        colors.push_back({static_cast<std::uint8_t>(i * 3 + seed),
                          static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i ^ seed)});
    }
    return colors;
}

// The index at (x, y) is (x * 7 + y * 3) mod count, e.g. x = 2, y = 1 and count 4 give 17 % 4 = 1,
// so every index stays inside the table.
std::uint8_t Index(int x, int y, int count) {
    return static_cast<std::uint8_t>((x * 7 + y * 3) % count);
}

// An empty local table means the image uses the global one.
GifLayout Layout(int width, int height, std::vector<TColor> global,
                 std::vector<TColor> local = {}) {
    GifLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.GlobalColors = std::move(global);
    layout.LocalColors = std::move(local);
    return layout;
}

struct GifCase {
    const char* Name;
    GifLayout Layout;
};

GifLayout Interlaced(GifLayout layout) {
    layout.Interlaced = true;
    return layout;
}
GifLayout OnLargerScreen(GifLayout layout) {
    layout.ScreenWidth = layout.Width + 9;
    layout.ScreenHeight = layout.Height + 4;
    layout.Left = 5;
    layout.Top = 3;
    return layout;
}
GifLayout Transparent(GifLayout layout, int index) {
    layout.TransparentIndex = index;
    return layout;
}
GifLayout WithExtensionsAndSecondImage(GifLayout layout) {
    layout.Extensions = true;
    layout.SecondImage = true;
    return layout;
}

// ImageWiderThanItsScreen has a 5-wide screen around an 8-wide image, so the loaded width must be
// 8. TransparentIndexPastTheTable uses index 9 with 4 colours, so no pixel is ever transparent.
const GifCase kCases[] = {
    {"GlobalTable", Layout(13, 7, Colours(256, 1))},
    {"TwoColours", Layout(9, 5, Colours(2, 40))},
    {"LocalTableOverGlobal", Layout(13, 7, Colours(4, 1), Colours(16, 90))},
    {"LocalTableOnly", Layout(6, 11, {}, Colours(8, 7))},
    // 19 rows reach every one of the four interlace passes more than once.
    {"Interlaced", Interlaced(Layout(11, 19, Colours(32, 3)))},
    {"InterlacedOneRow", Interlaced(Layout(4, 1, Colours(4, 3)))},
    {"FrameOnLargerScreen", OnLargerScreen(Layout(7, 6, Colours(16, 5)))},
    {"FrameOnLargerScreenEveryIndexTaken", OnLargerScreen(Layout(7, 6, Colours(256, 5)))},
    {"TransparentIndex", Transparent(Layout(9, 5, Colours(16, 5)), 3)},
    {"TransparentIndexPastTheTable", Transparent(Layout(9, 5, Colours(4, 5)), 9)},
    {"ImageWiderThanItsScreen",
     [] {
         GifLayout layout = Layout(8, 6, Colours(16, 5));
         layout.ScreenWidth = 5;
         layout.ScreenHeight = 6;
         return layout;
     }()},
    {"TransparentIndexOnLargerScreen",
     Transparent(OnLargerScreen(Layout(7, 6, Colours(256, 5))), 200)},
    {"ExtensionsAndSecondImage", WithExtensionsAndSecondImage(Layout(8, 8, Colours(64, 9)))},
};

class GifRead : public testing::TestWithParam<GifCase> {};

// The colour the picture shows at (x, y): the image's where it lies, white around it.
TRGBQuad Shown(const GifLayout& layout, const std::vector<TColor>& table, int x, int y) {
    // The image's origin on the screen is (Left, Top), so these are the coordinates within the
    // image.
    const int ix = x - layout.Left;
    const int iy = y - layout.Top;
    if (ix < 0 || iy < 0 || ix >= layout.Width || iy >= layout.Height) {
        return {255, 255, 255, 255};
    }
    const auto index = Index(ix, iy, static_cast<int>(table.size()));
    // A transparent pixel shows the same white as the border around the image.
    if (index == layout.TransparentIndex) {
        return {255, 255, 255, 255};
    }
    const TColor c = table[index];
    return TRGBQuad{c.Blue, c.Green, c.Red, 255};
}

TEST_P(GifRead, GivesTheFirstImageOnItsScreenWithItsColours) {
    const GifLayout& layout = GetParam().Layout;
    // A local table, when present, takes precedence over the global one, matching the colours the
    // writer was given.
    const std::vector<TColor>& table =
        layout.LocalColors.empty() ? layout.GlobalColors : layout.LocalColors;
    const int count = static_cast<int>(table.size());
    TMemoryStream stream(
        test::WriteGif(layout, [count](int x, int y) { return Index(x, y, count); }));
    TGIFGraphic graphic;
    graphic.LoadFromStream(stream);
    // The loaded size is the larger of image and screen in each direction, so an image wider than
    // its screen still shows whole.
    ASSERT_EQ(graphic.Width(), std::max(layout.Width, layout.ScreenWidth));
    ASSERT_EQ(graphic.Height(), std::max(layout.Height, layout.ScreenHeight));
    // A 24-bit result is expected only when all 256 indices are used, the screen is wider than the
    // image and no index is transparent. TransparentIndexOnLargerScreen uses 256 colours but stays
    // 8-bit.
    const bool fullTableAroundImage =
        count == 256 && layout.ScreenWidth > layout.Width && layout.TransparentIndex < 0;
    EXPECT_EQ(graphic.PixelFormat(),
              fullTableAroundImage ? TPixelFormat::pf24bit : TPixelFormat::pf8bit);
    EXPECT_TRUE(
        test::PixelsMatch(graphic, [&](int x, int y) { return Shown(layout, table, x, y); }));
}

INSTANTIATE_TEST_SUITE_P(Files, GifRead, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// Bit-packed LZW codes as GIF stores them: least significant bit first, in sub-blocks.
std::vector<std::uint8_t> CodeBlocks(const std::vector<int>& codes, int width) {
    std::vector<std::uint8_t> data;
    std::uint32_t accumulator = 0;
    int bits = 0;
    for (const int code : codes) {
        // Fewer than 8 bits are left over before each code is added, so a code up to 13 bits wide
        // still fits the 32-bit accumulator.
        accumulator |= static_cast<std::uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            data.push_back(static_cast<std::uint8_t>(accumulator));
            accumulator >>= 8;
            bits -= 8;
        }
    }
    // A partial last byte is flushed with its high bits zero.
    if (bits > 0) {
        data.push_back(static_cast<std::uint8_t>(accumulator));
    }
    std::vector<std::uint8_t> blocks = {static_cast<std::uint8_t>(data.size())};
    blocks.insert(blocks.end(), data.begin(), data.end());
    blocks.push_back(0);
    return blocks;
}

// A GIF made by hand around the given codes of the given width, minimum code size 8 unless said.
std::vector<std::uint8_t> GifOfCodes(const std::vector<int>& codes, int codeWidth, int width,
                                     int height, bool twoColourTable = true,
                                     int minimumCodeSize = 8) {
    // The GIF89a header gives a logical screen equal to the image size. Flag 0x80 marks a global
    // table of two entries, {10, 20, 30} and {40, 50, 60}, as RGB triples. The image descriptor
    // (0x2C) is placed at the origin with no local table, followed by the minimum code size, the
    // code blocks and the 0x3B trailer.
    const auto lo = [](int v) { return static_cast<std::uint8_t>(v & 0xFF); };
    const auto hi = [](int v) { return static_cast<std::uint8_t>(v >> 8); };
    std::vector<std::uint8_t> file = {'G', 'I',       'F',       '8',        '9',
                                      'a', lo(width), hi(width), lo(height), hi(height)};
    file.push_back(twoColourTable ? 0x80 : 0x00);
    file.insert(file.end(), {0, 0});
    if (twoColourTable) {
        file.insert(file.end(), {10, 20, 30, 40, 50, 60});
    }
    file.insert(file.end(), {0x2C, 0, 0, 0, 0, lo(width), hi(width), lo(height), hi(height), 0,
                             static_cast<std::uint8_t>(minimumCodeSize)});
    const auto blocks = CodeBlocks(codes, codeWidth);
    file.insert(file.end(), blocks.begin(), blocks.end());
    file.push_back(0x3B);
    return file;
}

// 8-bit codes as literals whatever the colour table (two entries, or none).
std::vector<std::uint8_t> HandMadeGif(const std::vector<int>& pixels, bool twoColourTable,
                                      int width, int height) {
    // With minimum code size 8, code 256 clears the table and 257 ends the data, and each pixel is
    // sent as a 9-bit literal.
    std::vector<int> codes = {256};
    codes.insert(codes.end(), pixels.begin(), pixels.end());
    codes.push_back(257);
    return GifOfCodes(codes, 9, width, height, twoColourTable);
}

// With no colour table the reader must offer 256 entries where index v shows grey v.
TEST(GifRead, WithoutColourTableShowsGreyLevels) {
    TMemoryStream stream(HandMadeGif({0, 7, 200}, false, 3, 1));
    TGIFGraphic graphic;
    graphic.LoadFromStream(stream);
    EXPECT_EQ(graphic.Colors().size(), 256u);
    EXPECT_TRUE(test::PixelsMatch(graphic, [](int x, int) {
        const std::uint8_t level[] = {0, 7, 200};
        return TRGBQuad{level[x], level[x], level[x], 255};
    }));
}

// For size 2, clear is 4, end is 5 and the first free code is 6. Code 6 arrives before it is
// defined, so it must decode as the previous string "1" plus that string's first pixel, giving 1 1
// 1 0. For size 11, clear is 2048, end is 2049, free starts at 2050, and the same stream must give
// the same pixels.
TEST(GifRead, CodesOfEveryWidthAndAStringOneCodeAhead) {
    // Minimum code size 2: a literal, then the string one code ahead of the table (it repeats
    // the previous string and its first pixel), then a literal.
    const std::vector<int> small = {4, 1, 6, 0, 5};
    // Minimum code size 11: codes are 12 bits from the start.
    const std::vector<int> wide = {2048, 1, 2050, 0, 2049};
    TGIFGraphic graphic;
    TMemoryStream smallStream(GifOfCodes(small, 3, 4, 1, true, 2));
    graphic.LoadFromStream(smallStream);
    const std::uint8_t expected[] = {1, 1, 1, 0};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(graphic.ScanLine(0)[x], expected[x]) << x;
    }
    TMemoryStream wideStream(GifOfCodes(wide, 12, 4, 1, true, 11));
    // The same graphic is reused, so this second load must replace the first picture.
    graphic.LoadFromStream(wideStream);
    const std::uint8_t expectedWide[] = {1, 1, 1, 0};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(graphic.ScanLine(0)[x], expectedWide[x]) << x;
    }
}

// Index 5 lies beyond the two-entry table. The scan line keeps 5 while the pixel shows black, and
// indices 1 and 0 show the table's RGB entries in blue, green, red order.
TEST(GifRead, CodesPastTheColourTableShowBlack) {
    TMemoryStream stream(HandMadeGif({1, 5, 0}, true, 3, 1));
    TGIFGraphic graphic;
    graphic.LoadFromStream(stream);
    ASSERT_EQ(graphic.Colors().size(), 6u);
    EXPECT_EQ(graphic.ScanLine(0)[1], 5);
    EXPECT_TRUE(test::PixelsMatch(graphic, [](int x, int) {
        const TRGBQuad colours[] = {{60, 50, 40, 255}, {0, 0, 0, 255}, {30, 20, 10, 255}};
        return colours[x];
    }));
}

TEST(GifReadErrors, RefusesWhatIsNotAReadableGif) {
    struct Bad {
        const char* Name;
        std::vector<std::uint8_t> File;
        const char* Message;
    };
    // A valid header for a 1 by 1 screen with no table, followed directly by the trailer, so no
    // image is ever found.
    const std::vector<std::uint8_t> noImage = {'G', 'I', 'F', '8', '9', 'a', 1,
                                               0,   1,   0,   0,   0,   0,   0x3B};
    // After the clear code no string exists, so 258 cannot come first. After one literal the next
    // free code is 258, so 260 is out of range. Minimum code sizes 0 and 12 are refused.
    const Bad cases[] = {
        {"empty", {}, "Not a valid GIF file."},
        {"signature only", {'G', 'I', 'F', '8', '9', 'a'}, "Not a valid GIF file."},
        {"bitmap",
         test::WriteBmp24(4, 4,
                          [](int, int) {
                              return TColor{1, 2, 3};
                          }),
         "Not a valid GIF file."},
        {"no image", noImage, "GIF file without an image."},
        {"zero width", HandMadeGif({}, true, 0, 5), "Not a valid GIF file."},
        {"beyond the pixel budget", HandMadeGif({1}, true, 65535, 65535), "GIF image too large."},
        {"fewer pixels than the size", HandMadeGif({1, 0}, true, 3, 1), "Damaged GIF image data."},
        {"first code a table entry", GifOfCodes({256, 258, 257}, 9, 1, 1),
         "Damaged GIF image data."},
        {"code past the table", GifOfCodes({256, 1, 260, 257}, 9, 3, 1), "Damaged GIF image data."},
        {"end code before the last pixel", GifOfCodes({256, 1, 257, 1}, 9, 2, 1),
         "Damaged GIF image data."},
        {"minimum code size 0", GifOfCodes({1, 0}, 1, 1, 1, true, 0), "Damaged GIF image data."},
        {"minimum code size 12", GifOfCodes({4096, 1, 4097}, 13, 1, 1, true, 12),
         "Damaged GIF image data."},
    };
    // A valid 2 by 1 picture that each bad file must leave in place.
    const auto good = HandMadeGif({1, 0}, true, 2, 1);
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.Name);
        TGIFGraphic graphic;
        EXPECT_TRUE(test::RefusedKeepingPicture(graphic, good, bad.File, bad.Message));
    }
}

TEST(GifReadErrors, TruncatedFilesFailAndKeepThePreviousPicture) {
    const auto file = test::WriteGif(Interlaced(Layout(21, 17, Colours(64, 2))),
                                     [](int x, int y) { return Index(x, y, 64); });
    TGIFGraphic graphic;
    TMemoryStream whole(file);
    graphic.LoadFromStream(whole);
    // The last byte is the trailer, which a reader of the first image does not need.
    for (std::size_t size = 0; size + 1 < file.size(); ++size) {
        SCOPED_TRACE(size);
        TMemoryStream cut(std::vector<std::uint8_t>(file.begin(), file.begin() + size));
        EXPECT_THROW(graphic.LoadFromStream(cut), EInvalidGraphic);
        ASSERT_EQ(graphic.Width(), 21);
        ASSERT_EQ(graphic.ScanLine(16)[20], Index(20, 16, 64));
    }
}

TEST(GifRegistration, GifLoadsAsGifGraphic) {
    test::ExpectLoadsAsBitmapSubclass<TGIFGraphic>(
        test::WriteGif(Layout(3, 2, Colours(2, 0)), [](int x, int) { return x & 1; }),
        {"a.gif", "b.GIF"});
}

// The ".gif" extension sends this BMP to the GIF reader, whose refusal must leave the TPicture
// with no graphic.
TEST(GifRegistration, BitmapNamedGifIsRefusedByTheGifReader) {
    test::TempDir dir;
    test::WriteFile(dir.File("photo.gif"),
                    test::WriteBmp24(4, 4, [](int, int) { return TColor{}; }));
    TPicture picture;
    EXPECT_TRUE(test::Refused<EInvalidGraphic>([&] { picture.LoadFromFile(dir.File("photo.gif")); },
                                               "Not a valid GIF file."));
    EXPECT_EQ(picture.Graphic(), nullptr);
}

} // namespace
} // namespace quarnel
