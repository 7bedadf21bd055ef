// SPDX-License-Identifier: MIT
#include "tests/support/seeds/JpegSeeds.h"

#include "imaging/Stream.h"
#include "imaging/jpeg/JPEGImage.h"
#include "tests/support/Seeds.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace quarnel::test {

namespace {

std::vector<std::uint8_t> Encode(int width, int height, bool grayscale, bool progressive) {
    TBitmap bitmap;
    bitmap.NewImage(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width * 3; ++x) {
            row[x] = static_cast<std::uint8_t>(x * 29 + y * 13);
        }
    }
    return EncodeJpeg(bitmap, grayscale, progressive);
}

} // namespace

std::vector<std::uint8_t> EncodeJpeg(const TBitmap& bitmap, bool grayscale, bool progressive) {
    TJPEGImage jpeg;
    jpeg.Settings().Grayscale = grayscale;
    jpeg.Settings().ProgressiveEncoding = progressive;
    jpeg.AssignBitmap(bitmap);
    TMemoryStream stream;
    jpeg.SaveJpegStream(stream);
    return stream.Bytes();
}

namespace {

// Samples as given, one byte per component, quality 100.
std::vector<std::uint8_t>
WriteSamples(int width, int height, int components, J_COLOR_SPACE input, J_COLOR_SPACE stored,
             bool adobeMarker,
             const std::function<std::uint8_t(int x, int y, int component)>& sample,
             int restartRows = 0) {
    jpeg_error_mgr errors{};
    jpeg_compress_struct info{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = input;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, stored);
    info.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
    jpeg_set_quality(&info, 100, TRUE);
    info.restart_in_rows = restartRows;
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * components);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < components; ++c) {
                row[static_cast<std::size_t>(x * components + c)] = sample(x, y, c);
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

} // namespace

std::vector<std::uint8_t>
WriteFourColourJpeg(int width, int height, FourColourSpace space, bool adobeMarker,
                    const std::function<std::array<std::uint8_t, 4>(int x, int y)>& pixel) {
    return WriteSamples(
        width, height, 4, JCS_CMYK, space == FourColourSpace::Cmyk ? JCS_CMYK : JCS_YCCK,
        adobeMarker, [&](int x, int y, int c) { return pixel(x, y)[static_cast<std::size_t>(c)]; });
}

std::vector<std::uint8_t>
WriteUnknownSpaceJpeg(int width, int height, int components,
                      const std::function<std::uint8_t(int x, int y, int component)>& sample) {
    return WriteSamples(width, height, components, JCS_UNKNOWN, JCS_UNKNOWN, false, sample);
}

std::vector<std::uint8_t> WriteRestartJpeg(int width, int height, int restartRows,
                                           const std::function<TColor(int x, int y)>& pixel) {
    return WriteSamples(
        width, height, 3, JCS_RGB, JCS_YCbCr, false,
        [&](int x, int y, int c) {
            const TColor colour = pixel(x, y);
            return c == 0 ? colour.Red : c == 1 ? colour.Green : colour.Blue;
        },
        restartRows);
}

Seeds JpegSeeds() {
    const auto cyan = [](int x, int y) {
        return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(x * 30), 0,
                                           static_cast<std::uint8_t>(y * 30), 40};
    };
    return {
        Encode(16, 16, false, false),
        Encode(1, 1, false, false),
        Encode(23, 9, false, true),
        Encode(8, 8, true, false),
        WriteFourColourJpeg(8, 8, FourColourSpace::Cmyk, true, cyan),
        WriteFourColourJpeg(8, 8, FourColourSpace::Ycck, true, cyan),
        WriteUnknownSpaceJpeg(
            8, 8, 2, [](int x, int y, int c) { return static_cast<std::uint8_t>(x * 20 + y * c); }),
        WriteRestartJpeg(24, 40, 1,
                         [](int x, int y) {
                             return TColor{static_cast<std::uint8_t>(x * 10),
                                           static_cast<std::uint8_t>(y * 6), 90};
                         }),
    };
}

} // namespace quarnel::test
