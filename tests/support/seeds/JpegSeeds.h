// SPDX-License-Identifier: MIT
// JPEG fixtures: those the program's encoder makes, and those it cannot, written with libjpeg
// directly.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace quarnel::test {

// The bitmap as the program's encoder writes it.
std::vector<std::uint8_t> EncodeJpeg(const TBitmap& bitmap, bool grayscale, bool progressive);

enum class FourColourSpace { Cmyk, Ycck };

// pixel(x, y) gives the four samples as stored (inverted ink when adobeMarker is on, as Adobe
// applications write them). Quality 100.
std::vector<std::uint8_t>
WriteFourColourJpeg(int width, int height, FourColourSpace space, bool adobeMarker,
                    const std::function<std::array<std::uint8_t, 4>(int x, int y)>& pixel);

// A file of components that name no colour space (not JFIF, no Adobe marker), each sample
// sample(x, y, component).
std::vector<std::uint8_t>
WriteUnknownSpaceJpeg(int width, int height, int components,
                      const std::function<std::uint8_t(int x, int y, int component)>& sample);

// Colours stored as YCbCr with a restart marker after every restartRows rows of blocks, quality
// 100.
std::vector<std::uint8_t> WriteRestartJpeg(int width, int height, int restartRows,
                                           const std::function<TColor(int x, int y)>& pixel);

} // namespace quarnel::test
