// SPDX-License-Identifier: MIT
// Two renders of one picture compared as the eye would: fonts and anti-aliasing differ between
// renderers, so both are blurred first, and a pixel counts as different only when its blurred
// colours are far apart.
#pragma once

#include <QImage>

namespace quarnel::test {

// Blurred colours further apart than this in some channel make a pixel differ.
constexpr int kFarApart = 48;

struct RenderDifference {
    double Mean = 0;     // 0 to 255, per channel
    double FarShare = 0; // of the pixels, 0 to 1
};

// Both of the same size.
RenderDifference CompareRenders(const QImage& drawn, const QImage& reference);

} // namespace quarnel::test
