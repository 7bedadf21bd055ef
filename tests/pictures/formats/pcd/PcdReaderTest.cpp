// SPDX-License-Identifier: MIT
#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/formats/pcd/PCDGraphic.h"
#include "pictures/formats/pcd/PcdFile.h"
#include "tests/support/formats/BitmapPixels.h"
#include "tests/support/formats/FieldPatch.h"
#include "tests/support/formats/PcdWriter.h"
#include "tests/support/formats/PictureLoad.h"
#include "tests/support/formats/ReaderChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quarnel {
namespace {

// Kodak's equations subtract 156 from C1 and 137 from C2, so these values make both chroma terms
// zero.
constexpr std::uint8_t kNeutral1 = 156;
constexpr std::uint8_t kNeutral2 = 137;

// A file whose every pixel has the same luma and chroma, letting one sampled pixel stand for the
// whole picture.
std::vector<std::uint8_t> Uniform(std::uint8_t y, std::uint8_t c1, std::uint8_t c2) {
    return test::WritePcd([y](int, int) { return y; }, [c1](int, int) { return c1; },
                          [c2](int, int) { return c2; });
}

// The stream only lives for the load; the graphic is returned as its base TGraphic reference.
TGraphic& Loaded(TPCDGraphic& graphic, const std::vector<std::uint8_t>& file) {
    TMemoryStream stream(file);
    graphic.LoadFromStream(stream);
    return graphic;
}

TEST(PcdRead, PhotoYccBecomesRgb) {
    struct Colour {
        std::uint8_t Y, C1, C2;
        TRGBQuad Expected; // blue, green, red, alpha
    };
    // Worked by hand from Kodak's equations: L = 1.3584 Y, C1' = 2.2179 (C1 - 156),
    // C2' = 1.8215 (C2 - 137); R = L + C2', G = L - 0.194 C1' - 0.509 C2', B = L + C1'.
    const Colour colours[] = {
        {0, kNeutral1, kNeutral2, {0, 0, 0, 255}},
        {100, kNeutral1, kNeutral2, {136, 136, 136, 255}},
        {188, kNeutral1, kNeutral2, {255, 255, 255, 255}}, // 255.4, rounded down
        {255, kNeutral1, kNeutral2, {255, 255, 255, 255}}, // Photo YCC's highlights, clipped
        {100, 196, kNeutral2, {225, 119, 136, 255}},       // C1' = 88.7
        {100, kNeutral1, 177, {136, 99, 209, 255}},        // C2' = 72.9
        {60, 100, 100, {0, 140, 14, 255}},                 // C1' = -124.2, C2' = -67.4
    };
    // For C1 196, C1' = 2.2179 * 40 = 88.7, so B = 135.8 + 88.7 = 224.6 → 225 and G = 135.8 - 17.2
    // = 118.6 → 119.
    for (const Colour& c : colours) {
        SCOPED_TRACE(testing::Message() << int{c.Y} << " " << int{c.C1} << " " << int{c.C2});
        TPCDGraphic graphic;
        Loaded(graphic, Uniform(c.Y, c.C1, c.C2));
        ASSERT_EQ(graphic.Width(), 768);
        ASSERT_EQ(graphic.Height(), 512);
        ASSERT_EQ(graphic.PixelFormat(), TPixelFormat::pf24bit);
        // A single interior pixel is checked, since every pixel of a uniform file is the same.
        const TRGBQuad got = test::PixelAt(graphic, 123, 321);
        EXPECT_EQ(got, c.Expected) << int{got.Red} << "," << int{got.Green} << "," << int{got.Blue};
    }
}

TEST(PcdRead, RowsAndChromaBlocksLandInPlace) {
    // Luma marks every pixel; red chroma is raised in a checkerboard of 2 × 2 blocks.
    const auto level = [](int x, int y) {
        return static_cast<std::uint8_t>((x * 3 + y * 5) % 100);
    };
    const auto raised = [](int x, int y) { return (x + y) % 2 == 1; };
    TPCDGraphic graphic;
    Loaded(graphic, test::WritePcd(
                        level, [](int, int) { return kNeutral1; },
                        [&](int x, int y) { return raised(x, y) ? 177 : kNeutral2; }));
    EXPECT_TRUE(test::PixelsMatch(
        graphic,
        [&](int x, int y) {
            const double luma = 1.3584 * level(x, y);
            // Pixel (x, y) takes the chroma of block (x / 2, y / 2); unraised blocks are neutral
            // and so plain grey.
            if (!raised(x / 2, y / 2)) {
                const auto grey = static_cast<std::uint8_t>(std::lround(luma));
                return TRGBQuad{grey, grey, grey, 255};
            }
            // 72.86 is 1.8215 * (177 - 137). Red is clipped at 255 and green at 0, as the reader
            // must do.
            const double red = luma + 72.86;
            const double green = luma - 0.509 * 72.86;
            return TRGBQuad{static_cast<std::uint8_t>(std::lround(luma)),
                            static_cast<std::uint8_t>(std::lround(std::max(green, 0.0))),
                            static_cast<std::uint8_t>(std::lround(std::min(red, 255.0))), 255};
        },
        1));
}

TEST(PcdRead, TurnsThePictureAsItsAttributesSay) {
    // Neutral chroma, so that each pixel is the grey of its luma; every position tells apart.
    const auto level = [](int x, int y) {
        return static_cast<std::uint8_t>((x * 7 + y * 3) % 180);
    };
    const auto grey = [&](int x, int y) {
        const auto value = static_cast<std::uint8_t>(std::lround(1.3584 * level(x, y)));
        return TRGBQuad{value, value, value, 255};
    };
    constexpr int kWidth = 768;
    constexpr int kHeight = 512;
    const struct {
        std::uint8_t Attributes;
        int ShownWidth;
        // Where stored pixel (x, y) shows.
        std::function<std::pair<int, int>(int, int)> Shown;
    } cases[] = {
        {0, kWidth,
         [](int x, int y) {
             return std::pair{x, y};
         }},
        // A quarter turn counter-clockwise: the right edge becomes the top.
        {1, kHeight,
         [](int x, int y) {
             return std::pair{y, kWidth - 1 - x};
         }},
        {2, kWidth,
         [](int x, int y) {
             return std::pair{kWidth - 1 - x, kHeight - 1 - y};
         }},
        // Three quarter turns: the left edge becomes the top.
        {3, kHeight,
         [](int x, int y) {
             return std::pair{kHeight - 1 - y, x};
         }},
        // The other attribute bits (resolutions held, compression class) leave the turn alone.
        {0x65, kHeight,
         [](int x, int y) {
             return std::pair{y, kWidth - 1 - x};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "attributes " << int{c.Attributes});
        // Turning swaps the sides, so a 512-wide result is 768 * 512 / 512 = 768 high.
        const int shownHeight = kWidth * kHeight / c.ShownWidth;
        std::vector<TRGBQuad> expected(static_cast<std::size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const auto [shownX, shownY] = c.Shown(x, y);
                // Checks the table's own mapping, so a wrong lambda fails here rather than as a
                // confusing pixel mismatch.
                ASSERT_TRUE(shownX >= 0 && shownX < c.ShownWidth && shownY >= 0 &&
                            shownY < shownHeight);
                expected[static_cast<std::size_t>(shownY) * c.ShownWidth + shownX] = grey(x, y);
            }
        }
        TPCDGraphic graphic;
        Loaded(graphic, test::WritePcd(
                            level, [](int, int) { return kNeutral1; },
                            [](int, int) { return kNeutral2; }, c.Attributes));
        ASSERT_EQ(graphic.Width(), c.ShownWidth);
        ASSERT_EQ(graphic.Height(), shownHeight);
        EXPECT_TRUE(test::PixelsMatch(graphic, [&](int x, int y) {
            return expected[static_cast<std::size_t>(y) * c.ShownWidth + x];
        }));
    }
}

TEST(PcdReadErrors, RefusesWhatIsNotAReadablePcd) {
    struct Bad {
        const char* Name;
        std::vector<std::uint8_t> File;
        const char* Message;
    };
    using pcd::kSignature;
    using pcd::kSignatureOffset;
    // Spoils the first signature byte while keeping the file's full length.
    const auto unsigned_ = test::WithU8(Uniform(1, 2, 3), kSignatureOffset, 'X');
    auto overview = Uniform(1, 2, 3);
    // Writes "PCD_OPA" over the signature, which the reader must refuse as invalid.
    std::copy_n("PCD_OPA", kSignature.size(), overview.begin() + kSignatureOffset);
    const auto whole = Uniform(1, 2, 3);
    // A file cut short before the whole signature is "Invalid". Once the signature is whole, any
    // shortfall, down to the last byte of the base image, is "Truncated".
    const Bad cases[] = {
        {"empty", {}, "Invalid PCD file."},
        {"short of the signature", test::Truncated(whole, kSignatureOffset + kSignature.size() - 1),
         "Invalid PCD file."},
        {"no signature", unsigned_, "Invalid PCD file."},
        {"overview pack", overview, "Invalid PCD file."},
        {"signature only", test::Truncated(whole, kSignatureOffset + kSignature.size()),
         "Truncated PCD file."},
        {"base image cut short", test::Truncated(whole, whole.size() - 1), "Truncated PCD file."},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.Name);
        TPCDGraphic graphic;
        // A uniform neutral black picture is the one each bad file must leave in place.
        EXPECT_TRUE(test::RefusedKeepingPicture(graphic, Uniform(0, kNeutral1, kNeutral2), bad.File,
                                                bad.Message));
    }
}

// The upper-case ".PCD" case checks that the extension match ignores case.
TEST(PcdRegistration, PcdLoadsAsPcdGraphic) {
    test::ExpectLoadsAsBitmapSubclass<TPCDGraphic>(Uniform(90, 150, 140), {"a.pcd", "b.PCD"});
}

} // namespace
} // namespace quarnel
