// SPDX-License-Identifier: MIT
// The merged picture's channel data: planes stored one after another, raw or run-length coded.
#pragma once

#include "pictures/ByteReader.h"
#include "pictures/formats/psd/PsdFile.h"

#include <cstdint>
#include <vector>

namespace quarnel::psd {

// One channel, top row first, one byte a pixel: 0 or 1 at 1 bit, the value scaled to 8 bits at 16.
using Plane = std::vector<std::uint8_t>;

// Reads the first count channels of the image data section, which starts at the reader's position.
std::vector<Plane> ReadPlanes(ByteReader& in, const Header& header, int count);

} // namespace quarnel::psd
