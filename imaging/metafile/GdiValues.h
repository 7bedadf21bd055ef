// Values shared by both metafile kinds' records: stock objects, styles and modes.
#pragma once

#include "imaging/Canvas.h"
#include "imaging/metafile/DeviceContext.h"

#include <cstdint>
#include <optional>

namespace quarnel::metafile {

inline constexpr std::uint32_t TRANSPARENT = 1;
inline constexpr std::uint32_t WINDING = 2;
inline constexpr std::uint32_t BS_NULL = 1;
inline constexpr std::uint32_t AD_CLOCKWISE = 2;
inline constexpr std::uint32_t ETO_OPAQUE = 0x2;
inline constexpr std::uint32_t ETO_CLIPPED = 0x4;

// COLORREF: red, green, blue in the low three bytes.
inline TColor ColorRef(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16)};
}

TLogPen MakePen(std::uint32_t style, double width, TColor color);
TBrush MakeBrush(std::uint32_t style, TColor color, std::uint32_t hatch);
void ApplyTextAlign(TDrawingState& state, std::uint32_t align);
// The stock object with the given number, if there is one.
std::optional<TGdiObject> StockObject(std::uint32_t number);

} // namespace quarnel::metafile
