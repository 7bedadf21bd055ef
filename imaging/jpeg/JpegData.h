// SPDX-License-Identifier: MIT
// The compressed bytes of a JPEG image with what its header says.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace quarnel {

struct TJPEGData {
    std::optional<std::vector<std::uint8_t>> Bytes; // none until encoded or loaded
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Grayscale = false;
};

} // namespace quarnel
