// SPDX-License-Identifier: MIT
#include "tests/support/formats/PcxWriter.h"

#include "tests/support/formats/ByteWriter.h"

#include <functional>

namespace quarnel::test {

namespace {

void EncodeRuns(ByteWriter& out, const std::vector<std::uint8_t>& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t run = 1;
        while (i + run < bytes.size() && run < 63 && bytes[i + run] == bytes[i]) {
            ++run;
        }
        if (run > 1 || (bytes[i] & 0xC0) == 0xC0) {
            out.U8(0xC0 | run);
        }
        out.U8(bytes[i]);
        i += run;
    }
}

// lineBytes(y) gives the planes of row y one after another, bytesPerLine each.
std::vector<std::uint8_t> Write(const PcxOptions& o, int width, int height,
                                std::size_t bytesPerLine, const std::vector<TRGBQuad>& palette,
                                const std::function<std::vector<std::uint8_t>(int)>& lineBytes) {
    ByteWriter out;
    out.U8(0x0A);
    out.U8(5);
    out.U8(o.RunLength ? 1 : 0);
    out.U8(static_cast<unsigned>(o.BitsPerPixel));
    out.U16LE(o.XMin);
    out.U16LE(o.YMin);
    out.U16LE(o.XMin + static_cast<unsigned>(width) - 1);
    out.U16LE(o.YMin + static_cast<unsigned>(height) - 1);
    out.U16LE(72);
    out.U16LE(72);
    for (std::size_t i = 0; i < 16; ++i) {
        const TRGBQuad c = i < palette.size() ? palette[i] : TRGBQuad{};
        out.Append(std::vector<std::uint8_t>{c.Red, c.Green, c.Blue});
    }
    out.U8(0);
    out.U8(static_cast<unsigned>(o.Planes));
    out.U16LE(static_cast<unsigned>(bytesPerLine));
    out.U16LE(1);
    out.Zeros(128 - out.Bytes.size());

    std::vector<std::uint8_t> all;
    for (int y = 0; y < height; ++y) {
        const auto line = lineBytes(y);
        if (o.RunLength && !o.RunsAcrossLines) {
            EncodeRuns(out, line);
        } else {
            all.insert(all.end(), line.begin(), line.end());
        }
    }
    if (o.RunLength && o.RunsAcrossLines) {
        EncodeRuns(out, all);
    } else {
        out.Append(all);
    }
    if (o.TrailingPalette) {
        out.U8(0x0C);
        for (std::size_t i = 0; i < 256; ++i) {
            const TRGBQuad c = i < palette.size() ? palette[i] : TRGBQuad{};
            out.Append(std::vector<std::uint8_t>{c.Red, c.Green, c.Blue});
        }
    }
    return out.Bytes;
}

} // namespace

std::vector<std::uint8_t> WritePcx(const PcxOptions& o, const IndexedPicture& picture) {
    const std::size_t bpp = static_cast<std::size_t>(o.BitsPerPixel);
    const std::size_t bytesPerLine =
        (picture.Width * bpp + 7) / 8 + static_cast<std::size_t>(o.ExtraLineBytes);
    return Write(o, picture.Width, picture.Height, bytesPerLine, picture.Palette, [&](int y) {
        std::vector<std::uint8_t> line(bytesPerLine * static_cast<std::size_t>(o.Planes));
        for (std::size_t plane = 0; plane < static_cast<std::size_t>(o.Planes); ++plane) {
            for (std::size_t x = 0; x < static_cast<std::size_t>(picture.Width); ++x) {
                const unsigned value =
                    (picture.Index(static_cast<int>(x), y) >> (plane * bpp)) & ((1u << bpp) - 1);
                const std::size_t bit = x * bpp;
                line[plane * bytesPerLine + bit / 8] |=
                    static_cast<std::uint8_t>(value << (8 - bpp - bit % 8));
            }
        }
        return line;
    });
}

std::vector<std::uint8_t> WritePcx(const PcxOptions& o, const KnownPicture& picture) {
    const std::size_t bytesPerLine = static_cast<std::size_t>(picture.Width + o.ExtraLineBytes);
    PcxOptions options = o;
    options.TrailingPalette = false;
    return Write(options, picture.Width, picture.Height, bytesPerLine, {}, [&](int y) {
        std::vector<std::uint8_t> line(bytesPerLine * static_cast<std::size_t>(o.Planes));
        for (std::size_t x = 0; x < static_cast<std::size_t>(picture.Width); ++x) {
            const TRGBQuad c = picture.At(static_cast<int>(x), y);
            const std::uint8_t components[4] = {c.Red, c.Green, c.Blue, c.Reserved};
            for (std::size_t plane = 0; plane < static_cast<std::size_t>(o.Planes); ++plane) {
                line[plane * bytesPerLine + x] = components[plane];
            }
        }
        return line;
    });
}

} // namespace quarnel::test
