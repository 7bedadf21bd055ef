// SPDX-License-Identifier: MIT
// TIFF stores red, green, blue; the bitmap holds blue, green, red.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quarnel::tiff {

// Swaps the first and third byte of each of count three-byte pixels, in place.
void SwapRedAndBlue(std::uint8_t* pixels, std::size_t count);

} // namespace quarnel::tiff
