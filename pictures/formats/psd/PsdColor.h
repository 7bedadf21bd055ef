// SPDX-License-Identifier: MIT
// Colour conversions for Photoshop's CMYK and Lab channels.
#pragma once

#include "imaging/Types.h"

#include <cstdint>

namespace quarnel::psd {

// Photoshop stores ink inverted: 255 is no ink.
TColor CmykToRgb(std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k);

// L from 0 (black) to 255 (L* 100); a and b offset by 128. D50 white, as Photoshop uses.
TColor LabToRgb(std::uint8_t l, std::uint8_t a, std::uint8_t b);

} // namespace quarnel::psd
