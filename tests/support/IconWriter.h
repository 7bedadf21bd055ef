// SPDX-License-Identifier: MIT
// Builds icon files in memory: DIB or PNG images behind an icon directory whose every field can
// be set, so that malformed files are made the same way as valid ones.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quarnel::test {

// A colour as 0xAARRGGBB.
using Argb = std::uint32_t;

// An image with an AND mask: bitCount 1, 4 or 8 take palette indices from value (palette entries
// as 0x00RRGGBB), 24 takes 0xRRGGBB, 32 takes 0xAARRGGBB. transparent(x, y) sets the mask bit.
// y counts from the top.
struct IconDibLayout {
    int Width = 1;
    int Height = 1;
    int BitCount = 32;
    std::vector<std::uint32_t> Palette;
    std::function<std::uint32_t(int x, int y)> Value = [](int, int) { return 0u; };
    std::function<bool(int x, int y)> Transparent = [](int, int) { return false; };
    bool WithMask = true;
    std::uint32_t Compression = 0;
    std::optional<std::int32_t> HeaderHeight; // default: twice the height
};
std::vector<std::uint8_t> WriteIconDib(const IconDibLayout& layout);

// A PNG image of straight-alpha colours, written by libpng.
std::vector<std::uint8_t> WriteIconPng(int width, int height,
                                       const std::function<Argb(int x, int y)>& pixel);

// A PNG image of 16 bits per sample with no gamma or colour-space chunk. colorType is PNG's: 0
// grey, 2 RGB, 4 grey and alpha, 6 RGB and alpha; sample(x, y, c) gives channel c in that order.
std::vector<std::uint8_t>
WriteIconPng16(int width, int height, int colorType,
               const std::function<std::uint16_t(int x, int y, int c)>& sample);

struct IconEntryLayout {
    std::vector<std::uint8_t> Data;
    std::optional<std::uint32_t> Offset; // default: where the data are written
    std::optional<std::uint32_t> Size;   // default: Data.size()
};

struct IconFileLayout {
    std::uint16_t Reserved = 0;
    std::uint16_t Type = 1;
    std::optional<std::uint16_t> Count; // default: the number of entries
    std::vector<IconEntryLayout> Entries;
};
std::vector<std::uint8_t> WriteIcon(const IconFileLayout& layout);
// A valid icon file of the given images.
std::vector<std::uint8_t> WriteIcon(const std::vector<std::vector<std::uint8_t>>& images);

// An image of the given depth: value and transparent as in IconDibLayout.
IconDibLayout DibImage(
    int width, int height, int bitCount, std::function<std::uint32_t(int x, int y)> value,
    std::function<bool(int x, int y)> transparent = [](int, int) { return false; });

} // namespace quarnel::test
