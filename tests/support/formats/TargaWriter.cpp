// SPDX-License-Identifier: MIT
#include "tests/support/formats/TargaWriter.h"

#include "tests/support/formats/ByteWriter.h"

#include <algorithm>

namespace quarnel::test {

namespace {

using Pixel = std::vector<std::uint8_t>;

Pixel Encode(const TRGBQuad& c, int bits, bool alphaBit) {
    switch (bits) {
    case 15:
    case 16: {
        const unsigned v = (c.Red >> 3u) << 10 | (c.Green >> 3u) << 5 | c.Blue >> 3u |
                           (alphaBit && c.Reserved >= 128 ? 0x8000u : 0u);
        return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    }
    case 24:
        return {c.Blue, c.Green, c.Red};
    default:
        return {c.Blue, c.Green, c.Red, c.Reserved};
    }
}

// Whole-picture packets: runs of equal pixels, raw packets between them, crossing rows.
void WriteRunLength(ByteWriter& out, const std::vector<Pixel>& pixels) {
    std::size_t i = 0;
    while (i < pixels.size()) {
        std::size_t run = 1;
        while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) {
            ++run;
        }
        if (run >= 2) {
            out.U8(0x80 | (run - 1));
            out.Append(pixels[i]);
            i += run;
            continue;
        }
        std::size_t raw = 1;
        while (i + raw < pixels.size() && raw < 128 &&
               !(i + raw + 1 < pixels.size() && pixels[i + raw] == pixels[i + raw + 1])) {
            ++raw;
        }
        out.U8(raw - 1);
        for (std::size_t k = 0; k < raw; ++k) {
            out.Append(pixels[i + k]);
        }
        i += raw;
    }
}

std::vector<std::uint8_t> Write(const TargaOptions& o, int width, int height,
                                const std::vector<TRGBQuad>& map,
                                const std::function<Pixel(int, int)>& pixel) {
    ByteWriter out;
    const bool mapped = (o.ImageType & 7) == 1;
    const bool hasMap = mapped || o.UnusedColorMap;
    out.U8(static_cast<unsigned>(o.Id.size()));
    out.U8(hasMap ? 1 : 0);
    out.U8(static_cast<unsigned>(o.ImageType));
    out.U16LE(hasMap ? o.ColorMapFirst : 0);
    out.U16LE(hasMap ? static_cast<unsigned>(map.size()) : 0);
    out.U8(hasMap ? static_cast<unsigned>(o.ColorMapEntryBits) : 0);
    out.U16LE(0);
    out.U16LE(0);
    out.U16LE(static_cast<unsigned>(width));
    out.U16LE(static_cast<unsigned>(height));
    out.U8(static_cast<unsigned>(o.PixelDepth));
    out.U8(static_cast<unsigned>(o.AlphaBits) | (o.RightToLeft ? 0x10 : 0) |
           (o.TopToBottom ? 0x20 : 0));
    out.Text(o.Id);
    if (hasMap) {
        for (const TRGBQuad& entry : map) {
            out.Append(Encode(entry, o.ColorMapEntryBits, false));
        }
    }
    std::vector<Pixel> pixels;
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        const int y = o.TopToBottom ? fileRow : height - 1 - fileRow;
        for (int c = 0; c < width; ++c) {
            pixels.push_back(pixel(o.RightToLeft ? width - 1 - c : c, y));
        }
    }
    if (o.ImageType & 8) {
        WriteRunLength(out, pixels);
    } else {
        for (const Pixel& p : pixels) {
            out.Append(p);
        }
    }
    return out.Bytes;
}

} // namespace

std::vector<std::uint8_t> WriteTarga(const TargaOptions& o, const KnownPicture& picture) {
    const bool grey = (o.ImageType & 7) == 3;
    const std::vector<TRGBQuad> unusedMap(o.UnusedColorMap ? 5 : 0, TRGBQuad{1, 2, 3, 4});
    return Write(o, picture.Width, picture.Height, unusedMap, [&](int x, int y) {
        const TRGBQuad& c = picture.At(x, y);
        if (grey) {
            return o.PixelDepth == 16 ? Pixel{c.Red, c.Reserved} : Pixel{c.Red};
        }
        return Encode(c, o.PixelDepth, o.AlphaBits > 0);
    });
}

std::vector<std::uint8_t> WriteTarga(const TargaOptions& o, const IndexedPicture& picture) {
    const std::vector<TRGBQuad> map(
        picture.Palette.begin() + std::min<std::size_t>(o.ColorMapFirst, picture.Palette.size()),
        picture.Palette.end());
    return Write(o, picture.Width, picture.Height, map,
                 [&](int x, int y) { return Pixel{picture.Index(x, y)}; });
}

} // namespace quarnel::test
