// SPDX-License-Identifier: MIT
// How much pixel memory a picture file may make a reader allocate: enough for any honest file,
// never gigabytes for a few header bytes.
#pragma once

#include <cstdint>

namespace quarnel {

inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 28;
// Compressed data rarely packs more than a thousand bytes of pixels into one byte of file.
inline constexpr std::uint64_t kMaxBytesPerFileByte = 1024;
inline constexpr std::uint64_t kPixelBytesAllowance = std::uint64_t{16} << 20;

// Whether a width × height picture needing storageBytes of pixel memory may be allocated for a
// file that still holds fileBytes.
constexpr bool WithinPixelBudget(std::uint64_t width, std::uint64_t height,
                                 std::uint64_t storageBytes, std::uint64_t fileBytes) {
    const bool fewPixels = width == 0 || height <= kMaxPicturePixels / width;
    const bool fewBytes =
        storageBytes <= kPixelBytesAllowance ||
        (storageBytes - kPixelBytesAllowance + kMaxBytesPerFileByte - 1) / kMaxBytesPerFileByte <=
            fileBytes;
    return fewPixels && fewBytes;
}

} // namespace quarnel
