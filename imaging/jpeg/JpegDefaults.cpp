// SPDX-License-Identifier: MIT
#include "imaging/jpeg/JpegDefaults.h"

namespace quarnel {

namespace {
TJPEGSettings defaults;
} // namespace

const TJPEGSettings& JpegDefaultSettings = defaults;

void SetJpegDefaultPixelFormat(int displayBitsPerPixel) {
    defaults.PixelFormat =
        displayBitsPerPixel <= 8 ? TJPEGPixelFormat::jf8Bit : TJPEGPixelFormat::jf24Bit;
}

} // namespace quarnel
