// SPDX-License-Identifier: MIT
#include "pictures/formats/pcx/PCXGraphic.h"

#include "imaging/Stream.h"
#include "pictures/formats/GreyPalette.h"
#include "pictures/formats/PictureLimits.h"
#include "pictures/formats/ReaderMessages.h"
#include "pictures/formats/pcx/PcxFile.h"

#include <algorithm>
#include <array>

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TPCXGraphic, &TBitmap::Class);

namespace pcx {
namespace {

constexpr ReaderMessages kMessages("PCX");

// The decoded byte stream of the scan lines. Runs may cross from one line into the next.
class ScanLineBytes {
public:
    ScanLineBytes(StreamBytes& in, bool runLength) : in_(in), runLength_(runLength) {}

    // Fills the line; false when the data ended before it was full (the rest is then zero).
    bool Fill(std::span<std::uint8_t> line) {
        std::size_t done = 0;
        while (done < line.size()) {
            if (pending_ != 0) {
                const std::size_t n = std::min(pending_, line.size() - done);
                std::fill_n(&line[done], n, value_);
                pending_ -= n;
                done += n;
                continue;
            }
            // Two bytes for each byte of the line at most, but for runs of none.
            const auto stored = in_.Peek(2 * (line.size() - done) + 2);
            const std::size_t used = Decode(stored, line, done);
            in_.Skip(used);
            if (used == 0) {
                std::fill(line.begin() + static_cast<std::ptrdiff_t>(done), line.end(), 0);
                return false;
            }
        }
        return true;
    }

private:
    // Decodes what the stored bytes hold of the line; returns how many bytes it used. Locals keep
    // the loop's state in registers: the line's bytes may alias anything.
    std::size_t Decode(std::span<const std::uint8_t> stored, std::span<std::uint8_t> line,
                       std::size_t& done) {
        const bool runLength = runLength_;
        std::uint8_t* out = line.data();
        const std::size_t size = stored.size();
        std::size_t at = 0;
        std::size_t d = done;
        while (d < line.size() && at < size) {
            const std::uint8_t code = stored[at];
            if (!runLength || (code & 0xC0) != 0xC0) {
                out[d++] = code;
                ++at;
                continue;
            }
            if (size - at < 2) {
                break; // the run's value is in the next window, or the file ended
            }
            const std::size_t count = code & 0x3Fu;
            const std::uint8_t value = stored[at + 1];
            at += 2;
            const std::size_t n = std::min(count, line.size() - d);
            std::fill_n(out + d, n, value);
            d += n;
            if (count > n) {
                pending_ = count - n;
                value_ = value;
                break;
            }
        }
        done = d;
        return at;
    }

    StreamBytes& in_;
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

// The 256 colours that may end the file, marker first, read from the stream without moving it;
// empty when the file is too short to hold them.
std::vector<std::uint8_t> TrailingPalette(TStream& stream, std::uint64_t fileSize) {
    if (fileSize < kHeaderSize + kTrailingPaletteSize) {
        return {};
    }
    const std::uint64_t position = stream.Position();
    std::vector<std::uint8_t> palette(kTrailingPaletteSize);
    stream.Seek(position - kHeaderSize + fileSize - kTrailingPaletteSize);
    stream.ReadBuffer(palette.data(), palette.size());
    stream.Seek(position);
    return palette;
}

// Two colours are black and white; up to 16 come from the header; more from the palette at the
// end of the file, or a grey ramp when the file has none.
std::vector<TRGBQuad> Palette(std::span<const std::uint8_t> trailing, const Header& h, int bits) {
    const std::size_t count = std::size_t{1} << bits;
    if (bits == 1 && h.Planes == 1) {
        return {TRGBQuad{0, 0, 0, 0}, TRGBQuad{255, 255, 255, 0}};
    }
    if (bits <= 4) {
        return ColorsFromRgb(h.Palette16, count);
    }
    if (!trailing.empty() && trailing[0] == kPaletteMarker) {
        return ColorsFromRgb(trailing.subspan(1), count);
    }
    return GreyPalette(static_cast<int>(count));
}

// The bits of pixel x in one plane's bytes, most significant bits first.
unsigned PlaneValue(const std::uint8_t* plane, std::size_t x, unsigned bits) {
    const std::size_t bit = x * bits;
    return (plane[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

// Palette indices from bit planes; one plane of bytes is copied as it is.
void StoreIndexed(const std::vector<std::uint8_t>& line, std::uint8_t* row, std::size_t width,
                  const Header& h) {
    const unsigned bpp = h.BitsPerPixel;
    if (bpp == 8) {
        std::copy_n(line.data(), width, row);
        return;
    }
    for (std::size_t x = 0; x < width; ++x) {
        unsigned index = 0;
        for (std::size_t p = 0; p < h.Planes; ++p) {
            index |= PlaneValue(&line[p * h.BytesPerLine], x, bpp) << (p * bpp);
        }
        row[x] = static_cast<std::uint8_t>(index);
    }
}

// Red, green, blue (and alpha) planes into blue, green, red (alpha) pixels.
void StoreTrueColor(const std::vector<std::uint8_t>& line, std::uint8_t* row, std::size_t width,
                    std::size_t bytesPerLine, bool alpha) {
    const std::uint8_t* red = line.data();
    const std::uint8_t* green = red + bytesPerLine;
    const std::uint8_t* blue = green + bytesPerLine;
    if (alpha) {
        const std::uint8_t* opacity = blue + bytesPerLine;
        for (std::size_t x = 0; x < width; ++x, row += 4) {
            row[0] = blue[x];
            row[1] = green[x];
            row[2] = red[x];
            row[3] = opacity[x];
        }
        return;
    }
    for (std::size_t x = 0; x < width; ++x, row += 3) {
        row[0] = blue[x];
        row[1] = green[x];
        row[2] = red[x];
    }
}

TBitmap DecodePcx(TStream& stream) {
    const std::uint64_t fileSize = stream.Remaining();
    std::array<std::uint8_t, kHeaderSize> header{};
    const std::size_t headerBytes = stream.Read(header.data(), header.size());
    const auto bytes = std::span<const std::uint8_t>(header).first(headerBytes);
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
    CheckPictureSize(width, height, bitCount, fileSize - kHeaderSize, kMessages.TooLarge());

    TBitmap picture;
    picture.NewImage(static_cast<int>(width), static_cast<int>(height),
                     indexed ? TPixelFormat::pf8bit
                     : alpha ? TPixelFormat::pf32bit
                             : TPixelFormat::pf24bit);
    const auto palette =
        indexed ? Palette(TrailingPalette(stream, fileSize), h, static_cast<int>(bpp * h.Planes))
                : std::vector<TRGBQuad>{};
    StreamBytes file(stream);
    ScanLineBytes data(file, h.Encoding == kRunLength);
    std::vector<std::uint8_t> line(std::size_t{h.Planes} * h.BytesPerLine);
    bool more = true;
    for (std::uint32_t y = 0; y < height && more; ++y) {
        more = data.Fill(line);
        std::uint8_t* row = picture.ScanLine(static_cast<int>(y));
        if (indexed) {
            StoreIndexed(line, row, width, h);
        } else {
            StoreTrueColor(line, row, width, h.BytesPerLine, alpha);
        }
    }
    if (indexed) {
        picture.SetColors(palette);
    }
    return picture;
}

} // namespace
} // namespace pcx

void TPCXGraphic::LoadFromStream(TStream& stream) {
    TBitmap::operator=(pcx::DecodePcx(stream));
}

} // namespace quarnel
