// SPDX-License-Identifier: MIT
#include "pictures/formats/pcx/PCXGraphic.h"

#include "imaging/Stream.h"
#include "pictures/formats/GreyPalette.h"
#include "pictures/formats/PictureLimits.h"
#include "pictures/formats/ReaderMessages.h"
#include "pictures/formats/pcx/PcxFile.h"

#include <algorithm>

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TPCXGraphic, &TBitmap::Class);

namespace pcx {
namespace {

constexpr ReaderMessages kMessages("PCX");

// The decoded byte stream of the scan lines. Runs may cross from one line into the next.
class ScanLineBytes {
public:
    ScanLineBytes(ByteReader& in, bool runLength) : in_(in), runLength_(runLength) {}

    // Fills the line; false when the data ended before it was full.
    bool Fill(std::span<std::uint8_t> line) {
        for (auto& byte : line) {
            if (!Next(byte)) {
                return false;
            }
        }
        return true;
    }

private:
    bool Next(std::uint8_t& byte) {
        while (pending_ == 0) {
            if (in_.AtEnd()) {
                return false;
            }
            const std::uint8_t code = in_.U8();
            if (!runLength_ || (code & 0xC0) != 0xC0) {
                byte = code;
                return true;
            }
            if (in_.AtEnd()) {
                return false;
            }
            pending_ = code & 0x3Fu;
            value_ = in_.U8();
        }
        --pending_;
        byte = value_;
        return true;
    }

    ByteReader& in_;
    bool runLength_;
    std::size_t pending_ = 0;
    std::uint8_t value_ = 0;
};

std::vector<TRGBQuad> ColorsFromRgb(std::span<const std::uint8_t> rgb, std::size_t count) {
    std::vector<TRGBQuad> colors(count);
    for (std::size_t i = 0; i < count; ++i) {
        colors[i] = TRGBQuad{rgb[i * 3 + 2], rgb[i * 3 + 1], rgb[i * 3], 0};
    }
    return colors;
}

// Two colours are black and white; up to 16 come from the header; more from the palette at the
// end of the file, or a grey ramp when the file has none.
std::vector<TRGBQuad> Palette(std::span<const std::uint8_t> file, const Header& h, int bits) {
    const std::size_t count = std::size_t{1} << bits;
    if (bits == 1 && h.Planes == 1) {
        return {TRGBQuad{0, 0, 0, 0}, TRGBQuad{255, 255, 255, 0}};
    }
    if (bits <= 4) {
        return ColorsFromRgb(h.Palette16, count);
    }
    if (file.size() >= kHeaderSize + kTrailingPaletteSize &&
        file[file.size() - kTrailingPaletteSize] == kPaletteMarker) {
        return ColorsFromRgb(file.last(kTrailingPaletteSize - 1), count);
    }
    return GreyPalette(static_cast<int>(count));
}

// The bits of pixel x in one plane's bytes, most significant bits first.
unsigned PlaneValue(const std::uint8_t* plane, std::size_t x, unsigned bits) {
    const std::size_t bit = x * bits;
    return (plane[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

TBitmap DecodePcx(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes, kMessages.Truncated());
    if (bytes.empty() || in.U8At(kManufacturerOffset) != kManufacturer) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    const Header h = ReadHeader(in);
    const unsigned bpp = h.BitsPerPixel;
    if (h.Encoding > kRunLength || h.XMax < h.XMin || h.YMax < h.YMin || h.Planes == 0) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    const bool indexed = (bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8) && bpp * h.Planes <= 8;
    const bool trueColor = bpp == 8 && (h.Planes == 3 || h.Planes == 4);
    if (!indexed && !trueColor) {
        throw EInvalidGraphic(kMessages.Unsupported("pixel format"));
    }
    const std::uint32_t width = h.XMax - h.XMin + 1u;
    const std::uint32_t height = h.YMax - h.YMin + 1u;
    if (h.BytesPerLine < (std::size_t{width} * bpp + 7) / 8) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    const bool alpha = h.Planes == 4 && trueColor;
    const std::uint16_t bitCount = indexed ? 8 : alpha ? 32 : 24;
    CheckPictureSize(width, height, bitCount, in.Remaining(), kMessages.TooLarge());

    TBitmap picture;
    picture.NewImage(static_cast<int>(width), static_cast<int>(height),
                     indexed ? TPixelFormat::pf8bit
                     : alpha ? TPixelFormat::pf32bit
                             : TPixelFormat::pf24bit);
    ScanLineBytes data(in, h.Encoding == kRunLength);
    std::vector<std::uint8_t> line(std::size_t{h.Planes} * h.BytesPerLine);
    bool more = true;
    for (std::uint32_t y = 0; y < height && more; ++y) {
        std::fill(line.begin(), line.end(), std::uint8_t{0});
        more = data.Fill(line);
        std::uint8_t* row = picture.ScanLine(static_cast<int>(y));
        for (std::size_t x = 0; x < width; ++x) {
            if (indexed) {
                unsigned index = 0;
                for (std::size_t p = 0; p < h.Planes; ++p) {
                    index |= PlaneValue(&line[p * h.BytesPerLine], x, bpp) << (p * bpp);
                }
                row[x] = static_cast<std::uint8_t>(index);
                continue;
            }
            std::uint8_t* dst = row + x * (bitCount / 8u);
            for (std::size_t p = 0; p < 3; ++p) {
                dst[2 - p] = line[p * h.BytesPerLine + x];
            }
            if (alpha) {
                dst[3] = line[std::size_t{3} * h.BytesPerLine + x];
            }
        }
    }
    if (indexed) {
        picture.SetColors(Palette(bytes, h, static_cast<int>(bpp * h.Planes)));
    }
    return picture;
}

} // namespace
} // namespace pcx

void TPCXGraphic::LoadFromStream(TStream& stream) {
    TBitmap::operator=(pcx::DecodePcx(stream.ReadRest()));
}

} // namespace quarnel
