// SPDX-License-Identifier: MIT
#include "imaging/jpeg/JpegEncoder.h"

#include "imaging/SystemMemory.h"
#include "imaging/bmp/PixelConversion.h"
#include "imaging/jpeg/JpegErrorManager.h"
#include "imaging/jpeg/MemoryDestination.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quarnel {

namespace {

struct Compressor {
    JpegErrorManager Errors;
    jpeg_compress_struct Info{};

    Compressor() {
        Info.err = &Errors.Library;
        try {
            JpegCall(Errors, [this] { jpeg_create_compress(&Info); });
        } catch (...) {
            jpeg_destroy_compress(&Info);
            throw;
        }
    }
    ~Compressor() { jpeg_destroy_compress(&Info); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
};

// Rows handed to the library per call.
constexpr JDIMENSION kRowsPerWrite = 16;

// Room for the compressed picture, reserved once: quarter of a byte a pixel holds a photograph at
// quality 90, and is filled in at once; three times that, only reserved, holds a noisy one.
std::size_t LikelySize(const TBitmap& source) {
    return static_cast<std::size_t>(source.Width()) * static_cast<std::size_t>(source.Height()) /
               4 +
           4096;
}

} // namespace

TJPEGData CompressBitmap(const TBitmap& source, const TJPEGSettings& settings) {
    TJPEGData data;
    std::vector<std::uint8_t>& bytes = data.Bytes.emplace();
    if (source.Width() == 0 || source.Height() == 0) {
        return data;
    }
    data.Width = source.Width();
    data.Height = source.Height();
    data.Grayscale = settings.Grayscale;

    Compressor compressor;
    jpeg_compress_struct& info = compressor.Info;
    MemoryDestination destination(info, bytes);
    info.image_width = static_cast<JDIMENSION>(data.Width);
    info.image_height = static_cast<JDIMENSION>(data.Height);
    info.input_components = 3;
    // Blue, green, red: the Bitmap's own byte order, so rows pass as stored.
    info.in_color_space = JCS_EXT_BGR;

    // The library checks the dimensions here, before this function allocates anything: a header
    // of a few bytes may claim any width.
    JpegCall(compressor.Errors, [&] {
        jpeg_set_defaults(&info);
        info.dct_method = JDCT_FLOAT;
        jpeg_set_quality(&info, settings.CompressionQuality, TRUE);
        if (settings.Grayscale) {
            jpeg_set_colorspace(&info, JCS_GRAYSCALE);
        }
        if (settings.ProgressiveEncoding) {
            jpeg_simple_progression(&info);
        }
        jpeg_start_compress(&info, TRUE);
    });
    const std::size_t likely = LikelySize(source);
    bytes.reserve(3 * likely);
    PrefaultPages(bytes.data(), likely);
    // Rows stored as 24-bit pass as they are; others are converted a few at a time.
    const TRowConverter converter(*source.Image());
    std::vector<std::uint8_t> converted(
        converter.Converts() ? std::size_t{kRowsPerWrite} * 3 * static_cast<std::size_t>(data.Width)
                             : 0);
    std::array<JSAMPROW, kRowsPerWrite> rows{};
    while (info.next_scanline < info.image_height) {
        const JDIMENSION first = info.next_scanline;
        const JDIMENSION count = std::min(kRowsPerWrite, info.image_height - first);
        for (JDIMENSION i = 0; i < count; ++i) {
            std::uint8_t* out =
                converted.empty() ? nullptr : &converted[std::size_t{i} * 3 * info.image_width];
            // The library only reads the rows it is given.
            rows[i] = const_cast<JSAMPROW>(converter.Row(static_cast<int>(first + i), out));
        }
        JpegCall(compressor.Errors, [&] { jpeg_write_scanlines(&info, rows.data(), count); });
    }
    JpegCall(compressor.Errors, [&] { jpeg_finish_compress(&info); });
    return data;
}

} // namespace quarnel
