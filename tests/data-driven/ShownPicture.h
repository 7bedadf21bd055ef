// SPDX-License-Identifier: MIT
// What a loaded picture shows, as bytes that other programs' decodings can be compared with.
#pragma once

#include "imaging/Graphic.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quarnel::test {

struct ShownPicture {
    int Width = 0;
    int Height = 0;
    // Rows top first without padding: blue, green, red for pictures, which show opaque whatever
    // their fourth byte holds; blue, green, red, alpha for icons, which show with their alpha.
    std::vector<std::uint8_t> Pixels;
};

// The picture of a graphic as the window shows it: a JPEG image is decoded first, as the load
// command does. None for a metafile, which holds drawing records.
std::optional<ShownPicture> ShownPictureOf(TGraphic& graphic);

} // namespace quarnel::test
