// SPDX-License-Identifier: MIT
// Writes SGI image files from known pictures, verbatim or run-length, 1 to 4 channels of 1 or 2
// bytes.
#pragma once

#include "tests/support/formats/KnownPicture.h"

#include <cstdint>
#include <vector>

namespace quarnel::test {

struct SgiOptions {
    bool RunLength = false;
    int BytesPerChannel = 1;
    // 1 grey (the red component), 2 grey and alpha, 3 red, green, blue, 4 with alpha.
    int Channels = 3;
    // 3, or 2 for a one-channel picture, or 1 for a one-row one-channel picture.
    int Dimension = 3;
};

// Two-byte samples hold each component times 257.
std::vector<std::uint8_t> WriteSgi(const SgiOptions& options, const KnownPicture& picture);

} // namespace quarnel::test
