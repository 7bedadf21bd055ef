// SPDX-License-Identifier: MIT
// Writes portable bitmaps, greymaps and pixmaps (P1 to P6) from known pictures.
#pragma once

#include "tests/support/formats/KnownPicture.h"

#include <cstdint>
#include <vector>

namespace quarnel::test {

struct PnmOptions {
    int Kind = 6; // the digit after "P"
    std::uint32_t MaxValue = 255;
    bool Comments = false; // "#" lines in the header and, in plain files, in the data
};

// Bitmaps are black where the red component is below 128; greymaps take the red component.
// Samples are the components scaled to the maximum value, rounded.
std::vector<std::uint8_t> WritePnm(const PnmOptions& options, const KnownPicture& picture);

} // namespace quarnel::test
