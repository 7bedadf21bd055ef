// Device-independent bitmaps embedded in metafile records, read by the bitmap file reader.
#pragma once

#include "imaging/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>

namespace quarnel::metafile {

// The info header with its colour table, then the pixels. Nothing when they do not make a
// readable bitmap.
std::optional<TBitmap> ReadDib(std::span<const std::uint8_t> info,
                               std::span<const std::uint8_t> bits);

// A packed bitmap: info header, colour table and pixels in one block.
std::optional<TBitmap> ReadPackedDib(std::span<const std::uint8_t> dib);

} // namespace quarnel::metafile
