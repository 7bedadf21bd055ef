// SPDX-License-Identifier: MIT
// Pictures given pixel by pixel: fixtures are written from them and what a reader loads is
// compared with them.
#pragma once

#include "imaging/Types.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace quarnel::test {

// Colours top row first; Reserved holds the alpha (255 where a format has none).
struct KnownPicture {
    int Width = 0;
    int Height = 0;
    std::vector<TRGBQuad> Pixels;

    KnownPicture(int width, int height);
    TRGBQuad& At(int x, int y) { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
    const TRGBQuad& At(int x, int y) const {
        return Pixels[static_cast<std::size_t>(y * Width + x)];
    }
    // The colour at (x, y), as PixelsMatch takes it.
    std::function<TRGBQuad(int, int)> Expected() const {
        return [this](int x, int y) { return At(x, y); };
    }
};

// Palette indices top row first, and the palette.
struct IndexedPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Indices;
    std::vector<TRGBQuad> Palette;

    std::uint8_t Index(int x, int y) const {
        return Indices[static_cast<std::size_t>(y * Width + x)];
    }
    KnownPicture Colors() const;
};

// Colours that differ from pixel to pixel, with runs of equal pixels for run-length coders. Alpha
// varies when asked, else it is 255. componentStep > 1 keeps every component a multiple of it.
KnownPicture ColorPattern(int width, int height, bool alpha = false, int componentStep = 1);
// The same pattern in greys (red = green = blue).
KnownPicture GreyPattern(int width, int height, bool alpha = false, int componentStep = 1);
// Indices below colorCount in a pattern with runs, with a palette of distinct colours.
IndexedPicture IndexedPattern(int width, int height, int colorCount);

} // namespace quarnel::test
