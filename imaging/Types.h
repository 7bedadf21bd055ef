// SPDX-License-Identifier: MIT
// Small value types shared by the picture pipeline and its drawing.
#pragma once

#include <cstdint>

namespace quarnel {

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

struct TPointF {
    double X = 0;
    double Y = 0;
};

// A colour table entry as stored in bitmap files.
struct TRGBQuad {
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t Red = 0;
    std::uint8_t Reserved = 0;
    bool operator==(const TRGBQuad&) const = default;
};

struct TColor {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    bool operator==(const TColor&) const = default;
};

} // namespace quarnel
