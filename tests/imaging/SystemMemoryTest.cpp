// SPDX-License-Identifier: MIT
// Memory for pictures: every size the readers ask for comes zero-filled and writable, from the
// heap's small blocks to huge pages.
#include "imaging/SystemMemory.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(SystemMemory, EverySizeComesZeroFilledAndWritable) {
    constexpr std::size_t kKiB = 1024;
    constexpr std::size_t kMiB = 1024 * kKiB;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, 4 * kKiB - 1, 256 * kKiB - 1,
                                   256 * kKiB, 2 * kMiB - 1, 2 * kMiB + 1, 5 * kMiB + 3}) {
        SCOPED_TRACE(size);
        const TSystemBlock block = AllocateSystemBlock(size);
        ASSERT_NE(block.Data, nullptr);
        EXPECT_TRUE(block.Mapped == 0 || block.Mapped >= size);
        std::size_t nonZero = 0;
        for (std::size_t at = 0; at < size; at += 1021) {
            nonZero += block.Data[at] != 0;
        }
        if (size != 0) {
            nonZero += block.Data[size - 1] != 0;
            block.Data[size - 1] = 0xA5;
            EXPECT_EQ(block.Data[size - 1], 0xA5);
        }
        EXPECT_EQ(nonZero, 0u);
        FreeSystemBlock(block);
    }
}

} // namespace
} // namespace quarnel
