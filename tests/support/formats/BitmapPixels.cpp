// SPDX-License-Identifier: MIT
#include "tests/support/formats/BitmapPixels.h"

#include <cstdlib>

namespace quarnel::test {

TRGBQuad PixelAt(const TBitmap& bitmap, int x, int y) {
    const std::uint8_t* row = bitmap.ScanLine(y);
    switch (bitmap.PixelFormat()) {
    case TPixelFormat::pf8bit: {
        TRGBQuad colour = bitmap.Colors().at(row[x]);
        colour.Reserved = 255;
        return colour;
    }
    case TPixelFormat::pf24bit:
        return {row[3 * x], row[3 * x + 1], row[3 * x + 2], 255};
    case TPixelFormat::pf32bit:
        return {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
    default:
        ADD_FAILURE() << "unexpected pixel format";
        return {};
    }
}

testing::AssertionResult PixelsMatch(const TBitmap& bitmap,
                                     const std::function<TRGBQuad(int, int)>& expected,
                                     int tolerance) {
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TRGBQuad got = PixelAt(bitmap, x, y);
            const TRGBQuad want = expected(x, y);
            if (!near(got.Red, want.Red) || !near(got.Green, want.Green) ||
                !near(got.Blue, want.Blue) || !near(got.Reserved, want.Reserved)) {
                return testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is RGBA " << int{got.Red} << ","
                       << int{got.Green} << "," << int{got.Blue} << "," << int{got.Reserved}
                       << ", expected " << int{want.Red} << "," << int{want.Green} << ","
                       << int{want.Blue} << "," << int{want.Reserved};
            }
        }
    }
    return testing::AssertionSuccess();
}

} // namespace quarnel::test
