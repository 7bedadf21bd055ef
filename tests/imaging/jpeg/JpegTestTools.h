// SPDX-License-Identifier: MIT
// Helpers of the JPEG tests: pictures as Bitmaps, the encoder's output, and libjpeg-turbo's own
// command-line programs as the reference.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/jpeg/JpegDefaults.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quarnel::test {

using PixelFunction = std::function<TColor(int x, int y)>;

// A 24-bit Bitmap, rows stored top row first.
TBitmap MakeBitmap(int width, int height, const PixelFunction& pixel);
// A picture with many different colours and sharp edges.
TColor Pattern(int x, int y);

std::vector<std::uint8_t> Encode(const TBitmap& bitmap, const TJPEGSettings& settings = {});

// The colour a Bitmap of 8 or 24 bits shows at (x, y).
TColor ColourAt(const TBitmap& bitmap, int x, int y);

// cjpeg's file for the BMP file, made with the program's fixed settings.
std::vector<std::uint8_t> ReferenceEncode(const TempDir& folder,
                                          const std::vector<std::uint8_t>& bmp);

struct RgbPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Samples; // red, green, blue, top row first
    TColor At(int x, int y) const;
};

// djpeg's floating-point decoding of the JPEG file.
RgbPicture ReferenceDecode(const TempDir& folder, const std::vector<std::uint8_t>& jpeg);

} // namespace quarnel::test
