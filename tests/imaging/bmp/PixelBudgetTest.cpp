// SPDX-License-Identifier: MIT
// The limit on pixel memory, at its edges: the value at the limit passes, one more is refused.
#include "tests/imaging/bmp/BmpTesting.h"
#include "tests/support/BmpWriter.h"

#include "imaging/PixelBudget.h"

#include <gtest/gtest.h>

namespace quarnel::test {
namespace {

constexpr std::uint64_t kMiB = 1 << 20;

struct BudgetCase {
    const char* Name;
    std::uint64_t Width, Height, StorageBytes, FileBytes;
    bool Within;
};

TEST(PixelBudgetTest, LimitsAreInclusive) {
    const std::uint64_t big = std::uint64_t{1} << 40;
    const BudgetCase cases[] = {
        {"pixels at the limit", 1 << 14, 1 << 14, 0, big, true},
        {"one pixel more", (1 << 28) + 1, 1, 0, big, false},
        {"pixels at the limit, one row", 1 << 28, 1, 0, big, true},
        {"pixels above the limit by a row", 1 << 14, (1 << 14) + 1, 0, big, false},
        {"product past 64 bits", std::uint64_t{1} << 40, std::uint64_t{1} << 40, 0, big, false},
        {"storage at the limit", 1, 1, 1024 * 1000 + 16 * kMiB, 1000, true},
        {"one byte more storage", 1, 1, 1024 * 1000 + 16 * kMiB + 1, 1000, false},
        {"allowance alone, empty file", 1, 1, 16 * kMiB, 0, true},
        {"beyond the allowance, empty file", 1, 1, 16 * kMiB + 1, 0, false},
        {"huge file", 1, 1, ~std::uint64_t{0}, ~std::uint64_t{0}, true},
        {"huge storage", 1, 1, ~std::uint64_t{0}, 1 << 20, false},
        {"no pixels", 0, 0, 0, 0, true},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WithinPixelBudget(c.Width, c.Height, c.StorageBytes, c.FileBytes), c.Within);
    }
}

// A picture of the given width and one row, followed by fileBytes of pixel data.
std::vector<std::uint8_t> WidePicture(std::int32_t width, std::uint16_t bitCount,
                                      std::size_t fileBytes) {
    BmpLayout layout;
    layout.Width = width;
    layout.BitCount = bitCount;
    layout.Colors = DistinctColors(bitCount == 1 ? 2 : 256);
    layout.Pixels.assign(fileBytes, 0xA5);
    layout.SizeImage = 0;
    return WriteBmp(layout);
}

TEST(PixelBudgetTest, ReaderRefusesPicturesAboveThePixelLimit) {
    // 2^28 pixels cost 768 MiB in a conversion, whatever their storage: 752 KiB of file allow
    // them.
    constexpr std::size_t kFileBytes = 752 * 1024;
    const auto atLimit = ReadImage(WidePicture(1 << 28, 1, kFileBytes));
    ASSERT_NE(atLimit, nullptr);
    EXPECT_EQ(atLimit->Row(0)[kFileBytes - 1], 0xA5);
    EXPECT_EQ(atLimit->Row(0)[kFileBytes], 0);
    EXPECT_EQ(ReadFailure(WidePicture((1 << 28) + 1, 1, kFileBytes)), kNotValid);
}

// Three bytes a pixel are counted even where the file stores fewer: a header of a few bytes must
// not make a conversion encode a vast 1-bit picture.
TEST(PixelBudgetTest, ReaderRefusesPixelsBeyondWhatTheFileCouldDescribe) {
    // 4096 bytes of file allow 4 MiB + 16 MiB: 6,990,506 pixels at three bytes each.
    const std::int32_t limit = 20 * (1 << 20) / 3;
    for (const std::uint16_t bitCount : {1, 8, 24}) {
        SCOPED_TRACE(bitCount);
        EXPECT_NE(ReadImage(WidePicture(limit, bitCount, 4096)), nullptr);
        EXPECT_EQ(ReadFailure(WidePicture(limit + 1, bitCount, 4096)), kNotValid);
        EXPECT_EQ(ReadFailure(WidePicture(limit, bitCount, 4095)), kNotValid);
    }
}

TEST(PixelBudgetTest, RunLengthPicturesCountTheirDeviceStorage) {
    // 24-bit device rows: 3 bytes a pixel against the same file bytes.
    const auto picture = [](std::int32_t width) {
        BmpLayout layout;
        layout.Width = width;
        layout.BitCount = 8;
        layout.Compression = BI_RLE8;
        layout.Colors = DistinctColors(256);
        layout.Pixels.assign(4096, 0);
        layout.Pixels[1] = 1; // end of bitmap after the first code
        return WriteBmp(layout);
    };
    const std::int32_t limit = 20 * (1 << 20) / 3 / 4 * 4; // row bytes stay a multiple of 4
    EXPECT_NE(ReadImage(picture(limit)), nullptr);
    EXPECT_EQ(ReadFailure(picture(limit + 4)), kNotValid);
}

} // namespace
} // namespace quarnel::test
