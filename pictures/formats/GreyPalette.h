// SPDX-License-Identifier: MIT
// The palette of grey pictures and of indexed pictures whose file carries no colours.
#pragma once

#include "imaging/Types.h"

#include <cstdint>
#include <vector>

namespace quarnel {

// count greys evenly spaced from black (index 0) to white (index count - 1).
inline std::vector<TRGBQuad> GreyPalette(int count) {
    std::vector<TRGBQuad> colors(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto grey =
            static_cast<std::uint8_t>(count > 1 ? (i * 255 + (count - 1) / 2) / (count - 1) : 0);
        colors[static_cast<std::size_t>(i)] = TRGBQuad{grey, grey, grey, 0};
    }
    return colors;
}

} // namespace quarnel
