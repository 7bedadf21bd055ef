// SPDX-License-Identifier: MIT
// Device-independent bitmaps embedded in metafile records, read by the bitmap file reader.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace quarnel::metafile {

// The info header with its colour table, then the pixels. Nothing when they do not make a
// readable bitmap.
std::optional<TBitmap> ReadDib(std::span<const std::uint8_t> info,
                               std::span<const std::uint8_t> bits);

// A monochrome pattern's 1-bit pixels, whatever colour table follows the header: index 0 black,
// 1 white. Nothing when the header is not of a 1-bit bitmap.
std::optional<TBitmap> ReadMonochromeDib(std::span<const std::uint8_t> info,
                                         std::span<const std::uint8_t> bits);

// A Windows 3 device-dependent bitmap (Bitmap16): its header, then rows padded to 16 bits, top
// row first. Nothing unless it is black and white (1 bit), 24 or 32 bits, in one plane: the others
// name colours of a device's palette that the file does not hold.
std::optional<TBitmap> ReadBitmap16(std::span<const std::uint8_t> bitmap);

// A packed bitmap: info header, colour table and pixels in one block.
std::optional<TBitmap> ReadPackedDib(std::span<const std::uint8_t> dib);

// The part of the bitmap that a record's source rectangle names, clipped to the bitmap. Source
// rows count from the top, or for bottom-up bitmaps in stretch-DIB records from the bottom.
struct TSourceRect {
    double X = 0, Y = 0, Width = 0, Height = 0;
    bool FromBottom = false;
};
std::optional<TBitmap> SourcePart(const TBitmap& whole, const TSourceRect& source);

// 32-bit copies whose fourth byte is straight alpha, for the canvas to blend: a bitmap's own
// alpha (premultiplied, as AlphaBlend takes it) when it has one, scaled by a constant alpha; or
// transparent wherever a bitmap has the given colour.
TBitmap WithAlpha(const TBitmap& source, bool ownAlpha, std::uint8_t constantAlpha);
TBitmap WithTransparentColor(const TBitmap& source, TColor transparent);

// A 32-bit copy of the bitmap, opaque where the mask of the same size is white (its 1 bits) and
// clear where it is black.
TBitmap Masked(const TBitmap& source, const TBitmap& mask);

// A triangle shaded from the colours at its corners (in the bitmap's pixels) over a 32-bit
// bitmap of the given size, whose fourth byte is opaque inside it and clear outside.
TBitmap ShadedTriangle(const std::array<TPointF, 3>& corners, const std::array<TColor, 3>& colors,
                       int width, int height);

// A run of colours from one to the other across 256 columns (or down 256 rows).
TBitmap Gradient(TColor from, TColor to, bool vertical);

} // namespace quarnel::metafile
