// SPDX-License-Identifier: MIT
// What the JPEG benchmarks share: a photograph-like test picture, wall-clock medians, and
// libjpeg-turbo's programs run with fixed arguments.
#pragma once

#include "imaging/Bitmap.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quarnel::bench {

// Smooth gradients with fine noise, so the encoder meets the detail of a photograph.
inline TBitmap PhotoLikeBitmap(int width, int height) {
    TBitmap bitmap;
    bitmap.NewImage(width, height, TPixelFormat::pf24bit);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width * 3; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int base = (x * 255 / (width * 3) + y * 255 / height + (x % 3) * 60) / 2;
            row[x] = static_cast<std::uint8_t>(
                std::clamp(base + static_cast<int>(noise >> 27) - 16, 0, 255));
        }
    }
    return bitmap;
}

// Median wall time in milliseconds of runs of work.
inline double MedianMilliseconds(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace quarnel::bench
