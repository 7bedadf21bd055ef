// SPDX-License-Identifier: MIT
// Writes TIFF files in memory with libtiff, for tests and fuzz seeds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quarnel::test {

struct TiffLayout {
    std::uint16_t Photometric = 2; // PHOTOMETRIC_RGB
    std::uint16_t BitsPerSample = 8;
    std::uint16_t SamplesPerPixel = 3;
    std::optional<std::uint16_t> ExtraSample; // EXTRASAMPLE_* of one extra (last) sample
    std::uint16_t Compression = 1;            // COMPRESSION_NONE
    std::uint16_t Planar = 1;                 // PLANARCONFIG_CONTIG
    std::uint32_t Tile = 0; // tile width and height (a multiple of 16), 0 for strips
    std::uint32_t RowsPerStrip = 3;
    std::uint16_t Orientation = 1;       // ORIENTATION_*: how the stored rows are to be shown
    std::vector<std::uint16_t> ColorMap; // red, then green, then blue entries, for palettes
    std::vector<float> WhitePoint;       // x and y chromaticity, for Lab
    bool SecondPage = false;             // a 2 × 2 grey page after the picture
};

// Sample value of channel c at (x, y), at most 2^BitsPerSample - 1.
using TiffSamples = std::function<std::uint32_t(int x, int y, int c)>;

std::vector<std::uint8_t> WriteTiff(const TiffLayout& layout, int width, int height,
                                    const TiffSamples& samples);

} // namespace quarnel::test
