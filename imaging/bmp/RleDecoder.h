// SPDX-License-Identifier: MIT
// Run-length pixel data of bitmap files (BI_RLE8, BI_RLE4, and OS/2's 24-bit scheme).
#pragma once

#include "imaging/Bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quarnel::bmp {

// Paints the codes in data into target, a zeroed 24-bit picture stored bottom row first, mapping
// indices through colors. Never reads past data: codes cut off by its end stop the decoding.
// Pixels that fall outside the picture are dropped; pixels the codes skip show entry 0 (black in
// 24-bit pictures, whose codes hold colours).
void DecodeRle(std::span<const std::uint8_t> data, std::uint32_t compression,
               const std::vector<TRGBQuad>& colors, TBitmapImage& target);

} // namespace quarnel::bmp
