// SPDX-License-Identifier: MIT
// Writes Photoshop files in memory: header, sections and the merged picture's channels.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quarnel::test {

struct PsdLayout {
    std::uint16_t Version = 1; // 2 for PSB
    std::uint16_t Channels = 3;
    std::uint32_t Width = 1;
    std::uint32_t Height = 1;
    std::uint16_t Depth = 8;
    std::uint16_t Mode = 3;        // RGB
    std::uint16_t Compression = 0; // 0 raw, 1 PackBits
    std::vector<std::uint8_t> ModeData;
    std::vector<std::uint8_t> Resources;
    // A layer section whose layer information holds only this layer count.
    std::optional<std::int16_t> LayerCount;
};

// Sample of channel c at (x, y): 0 or 1 at 1 bit (1 is black), else up to 2^Depth - 1.
using PsdSamples = std::function<std::uint32_t(int c, int x, int y)>;

std::vector<std::uint8_t> WritePsd(const PsdLayout& layout, const PsdSamples& samples);

} // namespace quarnel::test
