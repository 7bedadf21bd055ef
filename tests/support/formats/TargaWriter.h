// SPDX-License-Identifier: MIT
// Writes Targa files from known pictures, in every type, depth and orientation the reader takes.
#pragma once

#include "tests/support/formats/KnownPicture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarnel::test {

struct TargaOptions {
    int ImageType = 2;   // 1, 2, 3, or 9, 10, 11 for run-length data
    int PixelDepth = 24; // 8; 15, 16, 24, 32 for true colour; 16 for grey with alpha
    int AlphaBits = 0;
    bool RightToLeft = false;
    bool TopToBottom = false;
    std::string Id;
    int ColorMapEntryBits = 24;      // 15, 16, 24 or 32
    std::uint16_t ColorMapFirst = 0; // palette entries below it are not stored
    bool UnusedColorMap = false;     // a colour map in a true-colour or grey file
};

// True colour (red, green, blue, alpha as the depth keeps them) or grey (the red component).
std::vector<std::uint8_t> WriteTarga(const TargaOptions& options, const KnownPicture& picture);
// Colour-mapped.
std::vector<std::uint8_t> WriteTarga(const TargaOptions& options, const IndexedPicture& picture);

} // namespace quarnel::test
