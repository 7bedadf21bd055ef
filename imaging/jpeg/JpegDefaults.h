// SPDX-License-Identifier: MIT
// The eight settings of a JPEG image and the program-wide defaults each new image copies.
#pragma once

namespace quarnel {

enum class TJPEGPerformance { jpBestQuality, jpBestSpeed };
enum class TJPEGPixelFormat { jf24Bit, jf8Bit };
enum class TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };

struct TJPEGSettings {
    int CompressionQuality = 90; // 1 to 100
    bool Grayscale = false;
    bool ProgressiveEncoding = false;
    TJPEGPerformance Performance = TJPEGPerformance::jpBestQuality;
    TJPEGPixelFormat PixelFormat = TJPEGPixelFormat::jf24Bit;
    bool ProgressiveDisplay = false;
    TJPEGScale Scale = TJPEGScale::jsFullSize;
    bool Smoothing = true;
};

// Constant but for the pixel format, which the program sets once at start.
extern const TJPEGSettings& JpegDefaultSettings;

// Bits per pixel times colour planes of the display: 8 or fewer gives 8-bit decoding.
void SetJpegDefaultPixelFormat(int displayBitsPerPixel);

} // namespace quarnel
