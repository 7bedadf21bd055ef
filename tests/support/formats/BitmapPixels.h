// SPDX-License-Identifier: MIT
// Reading back what a reader produced, whatever pixel format it chose.
#pragma once

#include "imaging/Bitmap.h"

#include <gtest/gtest.h>

namespace quarnel::test {

// The colour at (x, y) from the top; Reserved holds the alpha (255 without an alpha channel).
TRGBQuad PixelAt(const TBitmap& bitmap, int x, int y);

// Every pixel within tolerance of expected(x, y), naming the first that is not.
testing::AssertionResult PixelsMatch(const TBitmap& bitmap,
                                     const std::function<TRGBQuad(int, int)>& expected,
                                     int tolerance = 0);

} // namespace quarnel::test
