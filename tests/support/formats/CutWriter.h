// SPDX-License-Identifier: MIT
// Writes Dr. Halo cuts and palette files.
#pragma once

#include "tests/support/formats/KnownPicture.h"

#include <cstdint>
#include <vector>

namespace quarnel::test {

// The picture's indices as run-length rows; its palette is not part of a cut.
std::vector<std::uint8_t> WriteCut(const IndexedPicture& picture);

// The colours with components stored as they are, declared to reach maxValue.
std::vector<std::uint8_t> WriteHaloPalette(const std::vector<TRGBQuad>& colors,
                                           std::uint16_t maxValue);

} // namespace quarnel::test
