// SPDX-License-Identifier: MIT
// Writes GIF files in memory with giflib's encoder, for tests and fuzz seeds.
#pragma once

#include "imaging/Types.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace quarnel::test {

struct GifLayout {
    int ScreenWidth = 0; // 0: the image's own size
    int ScreenHeight = 0;
    int Left = 0;
    int Top = 0;
    int Width = 1;
    int Height = 1;
    bool Interlaced = false;
    std::vector<TColor> GlobalColors; // none when empty; 2, 4, ..., 256 entries
    std::vector<TColor> LocalColors;  // none when empty
    bool Extensions = false;          // a graphic control block and a comment before the image
    int TransparentIndex = -1;        // when set, a graphic control block that names it
    bool SecondImage = false;         // another image after the first, all index 0, same colours
};

// index(x, y) is the colour index of the image's pixel, y from the top.
std::vector<std::uint8_t> WriteGif(const GifLayout& layout,
                                   const std::function<std::uint8_t(int x, int y)>& index);

} // namespace quarnel::test
