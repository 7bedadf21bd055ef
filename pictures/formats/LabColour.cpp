// SPDX-License-Identifier: MIT
#include "pictures/formats/LabColour.h"

#include <algorithm>
#include <cmath>

namespace quarnel {

namespace {

using Matrix = double[3][3];

constexpr WhiteXyz kD65{0.95047, 1, 1.08883};

// XYZ to cone responses, and back.
constexpr Matrix kBradford = {
    {0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}};
constexpr Matrix kBradfordInverse = {{0.9869929, -0.1470543, 0.1599627},
                                     {0.4323053, 0.5183603, 0.0492912},
                                     {-0.0085287, 0.0400428, 0.9684867}};
// XYZ under D65 to linear sRGB.
constexpr Matrix kXyzToSrgb = {{3.2404542, -1.5371385, -0.4985314},
                               {-0.9692660, 1.8760108, 0.0415560},
                               {0.0556434, -0.2040259, 1.0572252}};

double Row(const double (&row)[3], double x, double y, double z) {
    return row[0] * x + row[1] * y + row[2] * z;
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

WhiteXyz WhiteOfChromaticity(double x, double y) {
    if (!(x > 0 && y > 0 && x + y < 1)) {
        return {};
    }
    return {x / y, 1, (1 - x - y) / y};
}

LabToSrgb::LabToSrgb(WhiteXyz white) : white_(white) {
    // sRGB × Bradford⁻¹ × (D65 cones / white's cones) × Bradford.
    double scale[3] = {};
    for (int i = 0; i < 3; ++i) {
        scale[i] = Row(kBradford[i], kD65.X, kD65.Y, kD65.Z) /
                   Row(kBradford[i], white.X, white.Y, white.Z);
    }
    Matrix adapt = {};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) {
                adapt[i][j] += kBradfordInverse[i][k] * scale[k] * kBradford[k][j];
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) {
                toLinear_[i][j] += kXyzToSrgb[i][k] * adapt[k][j];
            }
        }
    }
}

TColor LabToSrgb::operator()(double l, double a, double b) const {
    const double fy = (l + 16) / 116;
    const double x = white_.X * LabToXyz(fy + a / 500);
    const double y = white_.Y * LabToXyz(fy);
    const double z = white_.Z * LabToXyz(fy - b / 200);
    return {Encode(Row(toLinear_[0], x, y, z)), Encode(Row(toLinear_[1], x, y, z)),
            Encode(Row(toLinear_[2], x, y, z))};
}

} // namespace quarnel
