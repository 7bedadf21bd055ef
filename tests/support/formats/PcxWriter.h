// SPDX-License-Identifier: MIT
// Writes PCX files from known pictures: indexed pictures in 1 to 4 planes of 1, 2, 4 or 8 bits,
// and 24-bit or 32-bit pictures in three or four 8-bit planes.
#pragma once

#include "tests/support/formats/KnownPicture.h"

#include <cstdint>
#include <vector>

namespace quarnel::test {

struct PcxOptions {
    int BitsPerPixel = 8;
    int Planes = 1;
    bool RunLength = true;
    bool RunsAcrossLines = false; // one run-length stream for the whole picture
    int ExtraLineBytes = 0;       // bytes per line beyond the least, to make it odd
    bool TrailingPalette = true;  // the 256-colour palette after the pixels
    std::uint16_t XMin = 0;
    std::uint16_t YMin = 0;
};

// The first 16 palette entries go into the header, all of them (up to 256) to the end.
std::vector<std::uint8_t> WritePcx(const PcxOptions& options, const IndexedPicture& picture);
// Red, green, blue and, with four planes, alpha.
std::vector<std::uint8_t> WritePcx(const PcxOptions& options, const KnownPicture& picture);

} // namespace quarnel::test
