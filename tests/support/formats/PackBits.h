// SPDX-License-Identifier: MIT
// PackBits run-length coding as Photoshop and TIFF store it, for fixture writers.
#pragma once

#include <cstdint>
#include <vector>

namespace quarnel::test {

std::vector<std::uint8_t> PackBits(const std::vector<std::uint8_t>& bytes);

} // namespace quarnel::test
