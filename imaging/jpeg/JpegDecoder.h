// SPDX-License-Identifier: MIT
// Reads JPEG data blocks: the header alone, or the whole picture into a Bitmap.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Stream.h"
#include "imaging/jpeg/JpegDefaults.h"

#include <cstdint>
#include <span>

namespace quarnel {

struct JpegHeader {
    int Width = 0;
    int Height = 0;
    bool Grayscale = false;
    bool Progressive = false;
};

// Library failures throw, and so does a size that the data could not describe.
JpegHeader ReadJpegHeader(std::span<const std::uint8_t> data);
// The same from the stream's position, reading only as far as the header goes.
JpegHeader ReadJpegHeader(TStream& stream);

// Fills bitmap with the decoded picture: 24-bit blue, green, red, or 8-bit with a palette of at
// most 236 entries for grayscale files and the 8-bit setting. paletteSet turns on once the bitmap
// has its palette, and stays on when a later step fails. On failure the bitmap keeps what was
// decoded.
void DecodeJpegData(std::span<const std::uint8_t> data, const TJPEGSettings& settings,
                    TBitmap& bitmap, bool& paletteSet);

// The same, read from the stream's position piece by piece.
void DecodeJpegStream(TStream& stream, const TJPEGSettings& settings, TBitmap& bitmap,
                      bool& paletteSet);

} // namespace quarnel
