// SPDX-License-Identifier: MIT
#include "pictures/formats/psd/PsdColor.h"

#include <algorithm>
#include <cmath>

namespace quarnel::psd {

namespace {

std::uint8_t Ink(unsigned value, unsigned black) {
    return static_cast<std::uint8_t>((value * black + 127) / 255);
}

double LabToXyz(double t) {
    constexpr double kEpsilon = 6.0 / 29.0;
    return t > kEpsilon ? t * t * t : 3 * kEpsilon * kEpsilon * (t - 4.0 / 29.0);
}

std::uint8_t Encode(double linear) {
    const double v =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

} // namespace

TColor CmykToRgb(std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k) {
    return {Ink(c, k), Ink(m, k), Ink(y, k)};
}

TColor LabToRgb(std::uint8_t l, std::uint8_t a, std::uint8_t b) {
    const double fy = (l * 100.0 / 255.0 + 16) / 116;
    const double fx = fy + (a - 128) / 500.0;
    const double fz = fy - (b - 128) / 200.0;
    const double x = 0.96422 * LabToXyz(fx);
    const double y = LabToXyz(fy);
    const double z = 0.82521 * LabToXyz(fz);
    // XYZ (D50) to linear sRGB, with the Bradford adaptation to D65.
    const double red = 3.1338561 * x - 1.6168667 * y - 0.4906146 * z;
    const double green = -0.9787684 * x + 1.9161415 * y + 0.0334540 * z;
    const double blue = 0.0719453 * x - 0.2289914 * y + 1.4052427 * z;
    return {Encode(red), Encode(green), Encode(blue)};
}

} // namespace quarnel::psd
