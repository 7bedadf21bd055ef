// SPDX-License-Identifier: MIT
// Values shared by both metafile kinds' records: stock objects, styles and modes.
#pragma once

#include "imaging/Canvas.h"
#include "pictures/ByteReader.h"
#include "pictures/metafile/DeviceContext.h"

#include <cstdint>
#include <optional>

namespace quarnel::metafile {

inline constexpr std::uint32_t TRANSPARENT = 1;
inline constexpr std::uint32_t WINDING = 2;
inline constexpr std::uint32_t BS_NULL = 1;
inline constexpr std::uint32_t AD_CLOCKWISE = 2;
inline constexpr std::uint32_t ETO_OPAQUE = 0x2;
inline constexpr std::uint32_t ETO_CLIPPED = 0x4;
inline constexpr std::uint32_t ETO_PDY = 0x2000;
inline constexpr std::uint32_t RGN_COPY = 5;

// COLORREF: red, green, blue in the low three bytes.
inline TColor ColorRef(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16)};
}

// A pen of the first kind: round ends and joins, and dashes only when at most a unit wide.
TLogPen MakePen(std::uint32_t style, double width, TColor color);
// An extended pen: its style also gives its ends, joins and kind.
TLogPen MakeExtendedPen(std::uint32_t style, double width, TColor color, bool nullBrush,
                        std::vector<double> userDashes);
TBrush MakeBrush(std::uint32_t style, TColor color, std::uint32_t hatch);
void ApplyTextAlign(TDrawingState& state, std::uint32_t align);
// The fill of a block transfer without a source bitmap, when its raster operation makes one:
// the brush, black or white.
std::optional<TBrush> PaintOf(std::uint32_t rop, const TBrush& current);
// RGN_AND to RGN_COPY; nothing for other values.
std::optional<TClipMode> ClipModeOf(std::uint32_t mode);
// The stock object with the given number, if there is one.
std::optional<TGdiObject> StockObject(std::uint32_t number);
// How a block transfer of a bitmap meets what is there: anded (SRCAND), ored (SRCPAINT), flipped
// (SRCINVERT), or covered by every other operation.
TMix BlitMix(std::uint32_t rop);
// A LOGPALETTE: version (or start), count, then red, green, blue and flags an entry.
TPalette ReadLogPalette(ByteReader& reader);

} // namespace quarnel::metafile
