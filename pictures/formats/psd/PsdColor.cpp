// SPDX-License-Identifier: MIT
#include "pictures/formats/psd/PsdColor.h"

#include "pictures/formats/LabColour.h"

namespace quarnel::psd {

namespace {

std::uint8_t Ink(unsigned value, unsigned black) {
    return static_cast<std::uint8_t>((value * black + 127) / 255);
}

} // namespace

TColor CmykToRgb(std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k) {
    return {Ink(c, k), Ink(m, k), Ink(y, k)};
}

TColor LabToRgb(std::uint8_t l, std::uint8_t a, std::uint8_t b) {
    static const LabToSrgb fromD50{WhiteXyz{}};
    return fromD50(l * 100.0 / 255.0, a - 128.0, b - 128.0);
}

} // namespace quarnel::psd
