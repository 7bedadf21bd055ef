// SPDX-License-Identifier: MIT
// CIE L*a*b* colours as sRGB: Lab relative to the file's white, adapted to sRGB's D65 white by the
// Bradford transform, so that the file's white shows white.
#pragma once

#include "imaging/Types.h"

namespace quarnel {

struct WhiteXyz {
    double X = 0.96422; // D50 unless said otherwise
    double Y = 1;
    double Z = 0.82521;
};

// The white of chromaticity x, y; D50 where those are not a chromaticity.
WhiteXyz WhiteOfChromaticity(double x, double y);

class LabToSrgb {
public:
    explicit LabToSrgb(WhiteXyz white);

    // L* from 0 to 100, a* and b* signed.
    TColor operator()(double l, double a, double b) const;

private:
    WhiteXyz white_;
    double toLinear_[3][3] = {};
};

} // namespace quarnel
