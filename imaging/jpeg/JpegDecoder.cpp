// SPDX-License-Identifier: MIT
#include "imaging/jpeg/JpegDecoder.h"

#include "imaging/Exceptions.h"
#include "imaging/jpeg/JpegErrorManager.h"
#include "imaging/jpeg/MemorySource.h"
#include "imaging/jpeg/StreamSource.h"

#include <algorithm>
#include <array>
#include <jerror.h>
#include <vector>

namespace quarnel {

namespace {

struct Decompressor {
    JpegErrorManager Errors;
    jpeg_decompress_struct Info{};

    Decompressor() {
        Info.err = &Errors.Library;
        try {
            JpegCall(Errors, [this] { jpeg_create_decompress(&Info); });
        } catch (...) {
            jpeg_destroy_decompress(&Info);
            throw;
        }
    }
    ~Decompressor() { jpeg_destroy_decompress(&Info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

// A complete file spends at least one bit on every 8 x 8 block, so it cannot describe more than
// 512 pixels per byte; cut files end with made-up blocks. Pictures beyond twice that density, with
// an allowance for small cut pictures, are refused before anything is allocated, so that a few
// hostile bytes cannot make the decoder fill hundreds of megabytes.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;
constexpr std::uint64_t kPixelsPerByte = 1024;
constexpr std::uint64_t kPixelAllowance = std::uint64_t{1} << 20;

void CheckSize(const jpeg_decompress_struct& info, std::uint64_t dataSize) {
    const std::uint64_t pixels = std::uint64_t{info.image_width} * info.image_height;
    if (pixels > kMaxPixels || pixels > dataSize * kPixelsPerByte + kPixelAllowance) {
        throw JpegError(40);
    }
}

void ReadHeader(Decompressor& decompressor, std::uint64_t dataSize) {
    JpegCall(decompressor.Errors, [&] { jpeg_read_header(&decompressor.Info, TRUE); });
    CheckSize(decompressor.Info, dataSize);
}

bool IsFourColour(J_COLOR_SPACE space) {
    return space == JCS_CMYK || space == JCS_YCCK;
}

// The library's colour-space choices for the settings; true when it will quantise.
bool SetParameters(jpeg_decompress_struct& info, const TJPEGSettings& settings) {
    info.scale_num = 1;
    info.scale_denom = 1u << static_cast<unsigned>(settings.Scale);
    info.do_block_smoothing = settings.Smoothing ? TRUE : FALSE;
    if (settings.Grayscale) {
        info.out_color_space = JCS_GRAYSCALE;
    }
    const bool fourColour = IsFourColour(info.jpeg_color_space) && !settings.Grayscale;
    const bool quantize = !fourColour && (settings.PixelFormat == TJPEGPixelFormat::jf8Bit ||
                                          info.out_color_space == JCS_GRAYSCALE);
    if (fourColour) {
        // The library gives these as CMYK (converting YCCK); they become blue, green, red here.
        info.out_color_space = JCS_CMYK;
    } else if (quantize) {
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = 236;
        if (info.out_color_space != JCS_GRAYSCALE) {
            // A palette of red, green and blue; files of other components are refused.
            info.out_color_space = JCS_RGB;
        }
    } else {
        info.out_color_space = JCS_EXT_BGR;
    }
    if (settings.Performance == TJPEGPerformance::jpBestSpeed) {
        info.dct_method = JDCT_IFAST;
        info.two_pass_quantize = FALSE;
        info.dither_mode = JDITHER_ORDERED;
    } else {
        info.dct_method = JDCT_FLOAT;
    }
    return quantize;
}

std::vector<TRGBQuad> PaletteOf(const jpeg_decompress_struct& info) {
    std::vector<TRGBQuad> palette(static_cast<std::size_t>(info.actual_number_of_colors));
    const bool grey = info.out_color_components == 1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const JSAMPLE red = info.colormap[0][i];
        palette[i] = grey ? TRGBQuad{red, red, red, 0}
                          : TRGBQuad{info.colormap[2][i], info.colormap[1][i], red, 0};
    }
    return palette;
}

std::uint8_t Scaled(unsigned light, unsigned key) {
    return static_cast<std::uint8_t>((light * key + 127) / 255);
}

// Four-colour samples are taken as Adobe's applications store them, inverted (0 is full ink),
// also without Adobe's marker: most such files come from those applications, and libjpeg-based
// viewers read them so.
void CmykToBgr(const JSAMPLE* cmyk, std::uint8_t* bgr, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const unsigned key = cmyk[3];
        bgr[0] = Scaled(cmyk[2], key);
        bgr[1] = Scaled(cmyk[1], key);
        bgr[2] = Scaled(cmyk[0], key);
    }
}

constexpr JDIMENSION kRowsPerRead = 16;

// Hands the bitmap's rows to the library, top row first, or converts four-colour rows into them.
void ReadRows(Decompressor& decompressor, TBitmap& bitmap) {
    jpeg_decompress_struct& info = decompressor.Info;
    const bool fourColour = info.out_color_space == JCS_CMYK;
    std::vector<JSAMPLE> cmyk(fourColour ? std::size_t{info.output_width} * 4 * kRowsPerRead : 0);
    std::array<JSAMPROW, kRowsPerRead> rows{};
    while (info.output_scanline < info.output_height) {
        const JDIMENSION first = info.output_scanline;
        const JDIMENSION count = std::min(kRowsPerRead, info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i) {
            rows[i] = fourColour ? cmyk.data() + std::size_t{i} * info.output_width * 4
                                 : bitmap.ScanLine(static_cast<int>(first + i));
        }
        JDIMENSION read = 0;
        JpegCall(decompressor.Errors,
                 [&] { read = jpeg_read_scanlines(&info, rows.data(), count); });
        if (fourColour) {
            for (JDIMENSION i = 0; i < read; ++i) {
                CmykToBgr(rows[i], bitmap.ScanLine(static_cast<int>(first + i)), info.output_width);
            }
        }
        if (read == 0) {
            break; // never with this source, which cannot suspend
        }
    }
}

JpegHeader HeaderOf(Decompressor& decompressor) {
    jpeg_decompress_struct& info = decompressor.Info;
    return JpegHeader{static_cast<int>(info.image_width), static_cast<int>(info.image_height),
                      info.jpeg_color_space == JCS_GRAYSCALE,
                      jpeg_has_multiple_scans(&info) != FALSE};
}

// Decodes what the decompressor's source holds, its header read.
void Decode(Decompressor& decompressor, const TJPEGSettings& settings, TBitmap& bitmap,
            bool& paletteSet) {
    jpeg_decompress_struct& info = decompressor.Info;
    const bool quantize = SetParameters(info, settings);
    JpegCall(decompressor.Errors, [&] { jpeg_start_decompress(&info); });
    bitmap.NewImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                    quantize ? TPixelFormat::pf8bit : TPixelFormat::pf24bit);
    if (info.quantize_colors && info.colormap != nullptr) {
        bitmap.SetColors(PaletteOf(info));
        paletteSet = true;
    }
    ReadRows(decompressor, bitmap);
    JpegCall(decompressor.Errors, [&] { jpeg_finish_decompress(&info); });
}

} // namespace

JpegHeader ReadJpegHeader(std::span<const std::uint8_t> data) {
    Decompressor decompressor;
    MemorySource source(decompressor.Info, data);
    ReadHeader(decompressor, data.size());
    return HeaderOf(decompressor);
}

JpegHeader ReadJpegHeader(TStream& stream) {
    Decompressor decompressor;
    StreamSource source(decompressor.Info, stream);
    ReadHeader(decompressor, stream.Remaining());
    return HeaderOf(decompressor);
}

void DecodeJpegData(std::span<const std::uint8_t> data, const TJPEGSettings& settings,
                    TBitmap& bitmap, bool& paletteSet) {
    Decompressor decompressor;
    MemorySource source(decompressor.Info, data);
    ReadHeader(decompressor, data.size());
    Decode(decompressor, settings, bitmap, paletteSet);
}

void DecodeJpegStream(TStream& stream, const TJPEGSettings& settings, TBitmap& bitmap,
                      bool& paletteSet) {
    Decompressor decompressor;
    StreamSource source(decompressor.Info, stream);
    ReadHeader(decompressor, stream.Remaining());
    Decode(decompressor, settings, bitmap, paletteSet);
}

} // namespace quarnel
