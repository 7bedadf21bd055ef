// SPDX-License-Identifier: MIT
// Writes Autodesk Animator pictures and cels.
#pragma once

#include "tests/support/formats/KnownPicture.h"

#include <cstdint>
#include <vector>

namespace quarnel::test {

// The palette's components are stored as they are: give them in 0..63.
std::vector<std::uint8_t> WriteAutodesk(const IndexedPicture& picture);

} // namespace quarnel::test
