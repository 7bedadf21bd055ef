// SPDX-License-Identifier: MIT
// The size check every pack reader applies to a header's picture before it allocates, so a short
// file can never claim gigabytes.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Exceptions.h"
#include "imaging/PixelBudget.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace quarnel {

// Throws EInvalidGraphic(message) when a width × height picture of bitCount bits per pixel is
// beyond the pixel budget of a file that still holds fileBytesLeft.
inline void CheckPictureSize(std::uint32_t width, std::uint32_t height, std::uint16_t bitCount,
                             std::size_t fileBytesLeft, const std::string& message) {
    const std::uint64_t storage =
        TBitmapImage::RowBytesFor(width, bitCount) * std::uint64_t{height};
    if (!WithinPixelBudget(width, height, storage, fileBytesLeft)) {
        throw EInvalidGraphic(message);
    }
}

} // namespace quarnel
