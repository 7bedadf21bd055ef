// SPDX-License-Identifier: MIT
// Floating-point samples, whose range is 0 to 1, as 8-bit levels.
#pragma once

#include <cmath>
#include <cstdint>

namespace quarnel {

// Values outside 0..1 are clamped; NaN is black.
inline std::uint8_t UnitFloatTo8(double value) {
    if (!(value > 0)) {
        return 0;
    }
    return value >= 1 ? 255 : static_cast<std::uint8_t>(std::lround(value * 255));
}

} // namespace quarnel
