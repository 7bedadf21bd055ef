// SPDX-License-Identifier: MIT
// Reading icon files: every image depth, PNG images, the choice of image, and bad files.
#include "pictures/icon/Icon.h"
#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "tests/support/IconWriter.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/Refusal.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::Argb;
using test::DibImage;
using test::IconDibLayout;
using test::WriteIcon;
using test::WriteIconDib;

// Reads pixel (x, y) as 0xAARRGGBB from the four bytes at 4 * x in its scan line, which hold blue,
// green, red and alpha in that order, so it only fits a 32-bit image.
Argb PixelAt(const TIcon& icon, int x, int y) {
    const std::uint8_t* p = icon.Image().ScanLine(y) + 4 * x;
    return static_cast<Argb>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
}

// Walks the picture row by row and stops at the first differing pixel, so a failure names one
// position with both values in hex instead of listing every mismatch.
testing::AssertionResult PixelsAre(const TIcon& icon,
                                   const std::function<Argb(int, int)>& expected) {
    for (int y = 0; y < icon.Height(); ++y) {
        for (int x = 0; x < icon.Width(); ++x) {
            if (PixelAt(icon, x, y) != expected(x, y)) {
                return testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << PixelAt(icon, x, y)
                       << ", expected " << expected(x, y);
            }
        }
    }
    return testing::AssertionSuccess();
}

// Any exception LoadFromStream throws reaches the caller unchanged, which the refusal tests below
// rely on.
std::unique_ptr<TIcon> Load(const std::vector<std::uint8_t>& file) {
    auto icon = std::make_unique<TIcon>();
    TMemoryStream stream(file);
    icon->LoadFromStream(stream);
    return icon;
}

// A pattern that tells every pixel of a small picture apart.
Argb Pattern(int x, int y) {
    // Pattern(2, 1) is 0xFF000000 | 80 << 16 | 60 << 8 | 27 = 0xFF503C1B; in the pictures here, at
    // most 5 by 5, no channel passes 255, so the fields never run into each other and alpha is
    // always 0xFF.
    return 0xFF000000u | (x * 40u) << 16 | (y * 60u) << 8 | (x + y) * 9u;
}
// True for about a third of the pixels spread over rows and columns, such as (0, 0), (3, 0), (1,
// 1) and (2, 2); the expectations make exactly these pixels transparent.
bool MaskPattern(int x, int y) {
    return (x + 2 * y) % 3 == 0;
}

TEST(IconTest, ReadsEveryImageDepthWithItsMaskAsTransparency) {
    // Palette entries 0..15 are distinct colours.
    std::vector<std::uint32_t> palette;
    // Entry i is i * 0x0F0E0D, so entry 15 is 0xE1D2C3: sixteen distinct colours that fit in 24
    // bits and leave the alpha byte zero.
    for (std::uint32_t i = 0; i < 16; ++i) {
        palette.push_back(i * 0x0F0E0D);
    }
    constexpr int width = 5; // odd, so rows need padding and nibbles split
    constexpr int height = 3;
    for (const int bitCount : {1, 4, 8, 24}) {
        SCOPED_TRACE(bitCount);
        // A 1-bit image can index only two entries; the 4- and 8-bit images both use sixteen, so
        // the 8-bit palette stays short.
        const std::uint32_t colors = bitCount == 1 ? 2 : 16;
        // Indexes shift by three per row so neighbours differ: at 4 bits pixel (4, 2) takes entry
        // 10, at 1 bit entry 0.
        auto index = [&](int x, int y) { return static_cast<std::uint32_t>(x + 3 * y) % colors; };
        IconDibLayout layout = DibImage(width, height, bitCount, index, MaskPattern);
        // A 24-bit image has no palette, so Value supplies its colours; the alpha byte is masked
        // off so only the AND mask decides transparency.
        if (bitCount == 24) {
            layout.Value = [](int x, int y) { return Pattern(x, y) & 0xFFFFFF; };
        } else {
            layout.Palette.assign(palette.begin(), palette.begin() + colors);
        }
        const auto icon = Load(WriteIcon({WriteIconDib(layout)}));
        EXPECT_EQ(icon->Width(), width);
        EXPECT_EQ(icon->Height(), height);
        EXPECT_TRUE(PixelsAre(*icon, [&](int x, int y) {
            // The colour before the mask is the 24-bit value or the palette entry the index picks;
            // the mask then gives alpha 0 where set and 0xFF elsewhere.
            const Argb color = bitCount == 24 ? Pattern(x, y) & 0xFFFFFF : palette[index(x, y)];
            return (MaskPattern(x, y) ? 0u : 0xFF000000u) | color;
        }));
    }
}

TEST(IconTest, ThirtyTwoBitImagesUseTheirOwnAlphaAndOtherwiseTheMask) {
    // Alpha runs 0, 60, 120, 180 across the columns, so column 0 is transparent even where the
    // mask is clear, and masked pixels such as (3, 0) keep alpha 180: the image's own alpha wins
    // over the mask.
    auto translucent = [](int x, int y) { return (x * 60u) << 24 | (Pattern(x, y) & 0xFFFFFF); };
    const auto withAlpha =
        Load(WriteIcon({WriteIconDib(DibImage(4, 4, 32, translucent, MaskPattern))}));
    EXPECT_TRUE(PixelsAre(*withAlpha, translucent));

    // The same picture with every alpha byte zero; here the expectations fall back to the mask,
    // opaque where its bit is clear.
    auto opaque = [](int x, int y) { return Pattern(x, y) & 0xFFFFFF; };
    const auto noAlpha = Load(WriteIcon({WriteIconDib(DibImage(4, 4, 32, opaque, MaskPattern))}));
    EXPECT_TRUE(PixelsAre(*noAlpha, [&](int x, int y) {
        return (MaskPattern(x, y) ? 0u : 0xFF000000u) | opaque(x, y);
    }));
}

TEST(IconTest, AnImageWithoutMaskIsOpaque) {
    IconDibLayout layout =
        DibImage(3, 2, 24, [](int x, int y) { return Pattern(x, y) & 0xFFFFFF; });
    // With no AND mask at all every pixel must come out opaque, which Pattern's 0xFF alpha
    // expresses.
    layout.WithMask = false;
    const auto icon = Load(WriteIcon({WriteIconDib(layout)}));
    EXPECT_TRUE(PixelsAre(*icon, Pattern));
}

TEST(IconTest, ReadsPngImagesWithStraightAlpha) {
    // Alpha 15, 95 and 175 across the three columns; with straight alpha the colour bytes come
    // back as written, not scaled by alpha.
    auto pixel = [](int x, int y) { return (x * 80u + 15) << 24 | (Pattern(x, y) & 0xFFFFFF); };
    const auto icon = Load(WriteIcon({test::WriteIconPng(3, 5, pixel)}));
    EXPECT_EQ(icon->Width(), 3);
    EXPECT_EQ(icon->Height(), 5);
    EXPECT_TRUE(PixelsAre(*icon, pixel));
}

TEST(IconTest, ReadsSixteenBitPngSamplesByTheirHighByte) {
    // Samples whose high bytes differ from their rounded 8-bit values, and no gamma chunk: the
    // stored value is what shows, without any gamma conversion.
    const auto sample = [](int x, int y, int c) {
        // The high byte is (x * 50 + y * 20 + c * 30) mod 256 and the low byte always 0xC0, so
        // rounding to 8 bits would add one and only taking the high byte matches; at (3, 2)
        // channel 3 the sum 280 wraps to 24.
        return static_cast<std::uint16_t>((x * 50 + y * 20 + c * 30) * 256 + 0xC0);
    };
    const auto high = [&](int x, int y, int c) { return static_cast<Argb>(sample(x, y, c) >> 8); };
    // One case per PNG colour type: 0 grey, 4 grey with alpha, 2 RGB, 6 RGB with alpha; c counts
    // samples within a pixel, so alpha is channel 1 or 3, and types without alpha expect 0xFF.
    const struct {
        const char* Name;
        int ColorType;
        std::function<Argb(int, int)> Expected;
    } cases[] = {
        {"grey", 0,
         [&](int x, int y) {
             return 0xFF000000u | high(x, y, 0) << 16 | high(x, y, 0) << 8 | high(x, y, 0);
         }},
        {"grey and alpha", 4,
         [&](int x, int y) {
             return high(x, y, 1) << 24 | high(x, y, 0) << 16 | high(x, y, 0) << 8 | high(x, y, 0);
         }},
        {"RGB", 2,
         [&](int x, int y) {
             return 0xFF000000u | high(x, y, 0) << 16 | high(x, y, 1) << 8 | high(x, y, 2);
         }},
        {"RGB and alpha", 6,
         [&](int x, int y) {
             return high(x, y, 3) << 24 | high(x, y, 0) << 16 | high(x, y, 1) << 8 | high(x, y, 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto icon = Load(WriteIcon({test::WriteIconPng16(4, 3, c.ColorType, sample)}));
        EXPECT_EQ(icon->Width(), 4);
        EXPECT_EQ(icon->Height(), 3);
        EXPECT_TRUE(PixelsAre(*icon, c.Expected));
    }
}

TEST(IconTest, ShowsTheLargestImageThenTheDeepest) {
    // Every image is one flat colour whose low byte names it, so the top-left pixel tells which
    // image was chosen.
    auto fill = [](Argb color) { return [color](int, int) { return color; }; };
    const auto small32 = WriteIconDib(DibImage(16, 16, 32, fill(0xFF000001)));
    // large4 holds a 24-bit image; its colour has no alpha byte, yet the expectations show it
    // opaque as 0xFF000002.
    const auto large4 = WriteIconDib(DibImage(32, 32, 24, fill(0x000002)));
    const auto large32 = WriteIconDib(DibImage(32, 32, 32, fill(0xFF000003)));
    const auto largePng = test::WriteIconPng(32, 32, fill(0xFF000004)); // 32 bits per pixel
    const auto wide = WriteIconDib(DibImage(48, 16, 32, fill(0xFF000005)));
    // Pixel count decides first: 32 by 32 at 24 bits beats 16 by 16 at 32 bits in either order,
    // and 1024 beats the 768 of the 48 by 16 image; at equal size the deeper wins, a PNG counting
    // as 32 bits, and between equals the one listed first stays.
    const struct {
        std::vector<std::vector<std::uint8_t>> Images;
        Argb Shown;
    } cases[] = {
        {{small32, large4}, 0xFF000002},
        {{large4, small32}, 0xFF000002},
        {{small32, large4, large32}, 0xFF000003},
        {{large32, large4}, 0xFF000003},
        {{large32, largePng}, 0xFF000003}, // equal: the first stays
        {{largePng, large32}, 0xFF000004},
        {{large32, wide}, 0xFF000003}, // 1024 pixels against 768
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Shown);
        const auto icon = Load(WriteIcon(c.Images));
        EXPECT_EQ(PixelAt(*icon, 0, 0), c.Shown);
    }
}

TEST(IconTest, AcceptsDirectoryTypesUpToOne) {
    // Directory types 0 and 1 load; types 2 and 3 are refused in
    // RefusesMalformedFilesAsInvalidIcons.
    for (const std::uint16_t type : {0, 1}) {
        test::IconFileLayout layout;
        layout.Type = type;
        layout.Entries.push_back({WriteIconDib(DibImage(2, 2, 24, Pattern)), {}, {}});
        EXPECT_EQ(Load(WriteIcon(layout))->Width(), 2);
    }
}

TEST(IconTest, FilesShorterThanTheDirectoryHeaderAreReadErrors) {
    // Sizes 0 to 5 end inside the six-byte directory header, so the stream read fails first: the
    // expected exception is a read error with the stream's message, not an invalid graphic.
    for (std::size_t size = 0; size < 6; ++size) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(test::Refused<EReadError>([&] { Load(std::vector<std::uint8_t>(size, 0)); },
                                              "Stream read error"));
    }
}

// change runs after the single entry is added, so it can reach Entries[0] as well as the header
// fields.
std::vector<std::uint8_t> WithDirectory(std::function<void(test::IconFileLayout&)> change,
                                        std::vector<std::uint8_t> image) {
    test::IconFileLayout layout;
    layout.Entries.push_back({std::move(image), {}, {}});
    change(layout);
    return WriteIcon(layout);
}

std::vector<std::uint8_t> WithDib(std::function<void(IconDibLayout&)> change) {
    // A 4 by 4 8-bit image whose index is its column, with just the four palette entries it needs,
    // handed to change before it is written.
    IconDibLayout layout =
        DibImage(4, 4, 8, [](int x, int) { return static_cast<std::uint32_t>(x); });
    layout.Palette = {0, 1, 2, 3};
    change(layout);
    return WithDirectory([](test::IconFileLayout&) {}, WriteIconDib(layout));
}

// Writes value little-endian into bytes[at] to bytes[at + 3]; operator[] checks nothing, so the
// caller must leave four bytes there.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> 8 * i);
    }
}

TEST(IconTest, RefusesMalformedFilesAsInvalidIcons) {
    const auto dib = WriteIconDib(DibImage(4, 4, 24, Pattern));
    const auto png = test::WriteIconPng(4, 4, Pattern);
    // Patches one 32-bit field of the image header: offset 0 is its size, 4 the width, 8 the
    // height; the icon height counts image and mask rows together, so header(8, 1) leaves zero
    // rows and 2 * 4000 asks for 4000.
    auto header = [&](std::uint32_t at, std::uint32_t value) {
        auto image = dib;
        PutU32(image, at, value);
        return WithDirectory([](test::IconFileLayout&) {}, image);
    };
    // Width and height sit big-endian at bytes 16 and 20, right after the PNG signature and the
    // header chunk's length and type.
    auto pngSize = [&](std::uint32_t width, std::uint32_t height) {
        auto image = png;
        for (int i = 0; i < 4; ++i) {
            image[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
            image[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
        }
        return WithDirectory([](test::IconFileLayout&) {}, image);
    };
    // Scrambles every byte after the first 40 and before the last 12, so the signature and header
    // chunk still read and only later data is damaged.
    auto damagedPng = png;
    for (std::size_t i = 40; i < damagedPng.size() - 12; ++i) {
        damagedPng[i] ^= 0x5A;
    }
    // "pixels cut short" is the 40-byte header plus four rows of 4 pixels at 3 bytes, one byte
    // short; "PNG header only" keeps the 33 bytes of signature and header chunk; an offset of
    // 0xFFFFFFF0 plus the image's size passes 2^32.
    const struct {
        const char* What;
        std::vector<std::uint8_t> File;
    } cases[] = {
        {"cursor directory", WithDirectory([](auto& s) { s.Type = 2; }, dib)},
        {"directory type 3", WithDirectory([](auto& s) { s.Type = 3; }, dib)},
        {"reserved word set", WithDirectory([](auto& s) { s.Reserved = 1; }, dib)},
        {"no images", WithDirectory([](auto& s) { s.Count = 0; }, dib)},
        {"directory longer than the file", WithDirectory([](auto& s) { s.Count = 40; }, dib)},
        {"data past the end", WithDirectory([](auto& s) { s.Entries[0].Size = 10000; }, dib)},
        {"offset past the end", WithDirectory([](auto& s) { s.Entries[0].Offset = 5000; }, dib)},
        {"offset and size wrap around",
         WithDirectory([](auto& s) { s.Entries[0].Offset = 0xFFFFFFF0; }, dib)},
        {"empty image", WithDirectory([](auto& s) { s.Entries[0].Size = 0; }, dib)},
        {"zero width", header(4, 0)},
        {"negative width", header(4, 0xFFFFFFFC)},
        {"zero height", header(8, 1)},
        {"negative height", header(8, 0xFFFFFFF8)},
        {"huge picture", header(4, 60000)},
        {"huge but few bytes", header(8, 2 * 4000)},
        {"core header", header(0, 12)},
        {"header past the data", header(0, 4000)},
        {"16 bits per pixel", WithDib([](auto& s) { s.BitCount = 16; })},
        {"run-length data", WithDib([](auto& s) { s.Compression = 1; })},
        {"more colours than the depth holds", WithDib([](auto& s) { s.Palette.resize(257); })},
        {"pixels cut short",
         WithDirectory([&](auto& s) { s.Entries[0].Size = 40 + 4 * 12 - 1; }, dib)},
        {"PNG header only", WithDirectory([](auto&) {}, {png.begin(), png.begin() + 33})},
        {"PNG data damaged", WithDirectory([](auto&) {}, damagedPng)},
        {"PNG too large", pngSize(5000, 4)},
        {"PNG zero width", pngSize(0, 4)},
    };
    // Whatever stage rejects a file, the exception type and message must be the same.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_TRUE(
            test::Refused<EInvalidGraphic>([&] { Load(c.File); }, "Icon image is not valid"));
    }
}

TEST(IconTest, AFailedLoadKeepsThePicture) {
    auto icon = Load(WriteIcon({WriteIconDib(DibImage(3, 2, 24, Pattern))}));
    // A cursor-type directory is refused, and the 3 by 2 picture loaded before must survive
    // unchanged.
    TMemoryStream bad(WithDirectory([](auto& s) { s.Type = 2; }, {}));
    EXPECT_THROW(icon->LoadFromStream(bad), EInvalidGraphic);
    EXPECT_EQ(icon->Width(), 3);
    EXPECT_TRUE(PixelsAre(*icon, Pattern));
}

TEST(IconTest, DrawsStretchedWithAlphaIntoTheRectangle) {
    test::RecordingCanvas canvas;
    TIcon empty;
    // An empty icon makes no canvas call at all.
    empty.Draw(canvas, {0, 0, 10, 10});
    EXPECT_TRUE(canvas.Calls().empty());

    const auto loaded = Load(WriteIcon({WriteIconDib(DibImage(3, 2, 24, Pattern))}));
    TIcon icon;
    icon.Assign(*loaded);
    icon.Draw(canvas, {5, 6, 35, 26});
    ASSERT_EQ(canvas.Calls().size(), 1u);
    const test::CanvasCall& call = canvas.Calls()[0];
    EXPECT_EQ(call.What, test::CanvasCall::Kind::StretchDrawAlpha);
    EXPECT_EQ(call.Dest, (TRect{5, 6, 35, 26}));
    EXPECT_EQ(call.Bitmap->PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(call.Bitmap->Width(), 3);
    // Byte 2 of pixel (2, 1) in a 32-bit scan line is red, which Pattern(2, 1) sets to 80.
    EXPECT_EQ(call.Bitmap->ScanLine(1)[4 * 2 + 2], (Pattern(2, 1) >> 16) & 0xFF);
}

TEST(IconTest, AssignTakesOnlyIcons) {
    int changes = 0;
    TIcon icon;
    icon.SetOnChange([&] { ++changes; });
    icon.Assign(*Load(WriteIcon({WriteIconDib(DibImage(3, 2, 24, Pattern))})));
    EXPECT_EQ(icon.Width(), 3);
    // One successful Assign fires the change handler once; a bitmap is then refused and the icon
    // keeps its width of 3.
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(icon.Assign(TBitmap()), EInvalidGraphic);
    EXPECT_EQ(icon.Width(), 3);
}

} // namespace
} // namespace quarnel
