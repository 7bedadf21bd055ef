// Limits that every pack reader applies to a header's picture size before it allocates, so a short
// file can never claim gigabytes.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace quarnel {

inline constexpr std::uint64_t kMaxPictureArea = std::uint64_t{1} << 28;

// Throws EInvalidGraphic(message) when the picture is empty, above 2^28 pixels, or needs more
// storage than 1024 times the bytes its file still holds plus 16 MiB.
inline void CheckPictureSize(std::uint32_t width, std::uint32_t height, std::uint16_t bitCount,
                             std::size_t fileBytesLeft, const std::string& message) {
    const std::uint64_t area = std::uint64_t{width} * height;
    const std::uint64_t storage =
        TBitmapImage::RowBytesFor(width, bitCount) * std::uint64_t{height};
    const std::uint64_t budget = 1024 * std::uint64_t{fileBytesLeft} + (std::uint64_t{16} << 20);
    if (area == 0 || area > kMaxPictureArea || storage > budget) {
        throw EInvalidGraphic(message);
    }
}

} // namespace quarnel
