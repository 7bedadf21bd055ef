// SPDX-License-Identifier: MIT
// Writes Wavefront RLA files in memory, for tests and fuzz seeds.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace quarnel::test {

struct RlaLayout {
    // The active window; the full window is the same.
    std::int16_t Left = 0;
    std::int16_t Right = 0;
    std::int16_t Bottom = 0;
    std::int16_t Top = 0;
    std::int16_t ColorChannels = 3;
    std::int16_t MatteChannels = 0;
    std::int16_t AuxChannels = 0;
    std::int16_t ColorBits = 8; // more than 8 bits are stored as words
    std::int16_t MatteBits = 8;
    std::int16_t AuxBits = 8;
};

// Sample of channel c (colour channels, then matte, then auxiliary) at (x, y), y from the top.
using RlaSamples = std::function<std::uint32_t(int c, int x, int y)>;

std::vector<std::uint8_t> WriteRla(const RlaLayout& layout, const RlaSamples& samples);

} // namespace quarnel::test
