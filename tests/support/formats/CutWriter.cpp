// SPDX-License-Identifier: MIT
#include "tests/support/formats/CutWriter.h"

#include "tests/support/formats/ByteWriter.h"

namespace quarnel::test {

namespace {

// Repeat codes (high bit) for runs of three or more, copy codes between them, then a zero code.
std::vector<std::uint8_t> EncodeRow(const IndexedPicture& picture, int y) {
    ByteWriter out;
    int x = 0;
    while (x < picture.Width) {
        int run = 1;
        while (x + run < picture.Width && run < 127 &&
               picture.Index(x + run, y) == picture.Index(x, y)) {
            ++run;
        }
        if (run >= 3) {
            out.U8(0x80 | static_cast<unsigned>(run));
            out.U8(picture.Index(x, y));
            x += run;
            continue;
        }
        int copy = 1;
        while (x + copy < picture.Width && copy < 127 &&
               !(x + copy + 2 < picture.Width &&
                 picture.Index(x + copy, y) == picture.Index(x + copy + 1, y) &&
                 picture.Index(x + copy, y) == picture.Index(x + copy + 2, y))) {
            ++copy;
        }
        out.U8(static_cast<unsigned>(copy));
        for (int k = 0; k < copy; ++k) {
            out.U8(picture.Index(x + k, y));
        }
        x += copy;
    }
    out.U8(0);
    return out.Bytes;
}

} // namespace

std::vector<std::uint8_t> WriteCut(const IndexedPicture& picture) {
    ByteWriter out;
    out.U16LE(static_cast<unsigned>(picture.Width));
    out.U16LE(static_cast<unsigned>(picture.Height));
    out.U16LE(0);
    for (int y = 0; y < picture.Height; ++y) {
        const auto row = EncodeRow(picture, y);
        out.U16LE(static_cast<unsigned>(row.size()));
        out.Append(row);
    }
    return out.Bytes;
}

std::vector<std::uint8_t> WriteHaloPalette(const std::vector<TRGBQuad>& colors,
                                           std::uint16_t maxValue) {
    ByteWriter out;
    out.Text("AH");
    out.U16LE(0xE3);
    out.U16LE(0);
    out.U8('P');
    out.U8(0);
    out.U16LE(0);
    out.U16LE(0);
    out.U16LE(static_cast<unsigned>(colors.size() - 1));
    for (int c = 0; c < 3; ++c) {
        out.U16LE(maxValue);
    }
    out.Text("Dr. Halo");
    out.Zeros(12);
    for (const TRGBQuad& color : colors) {
        // A colour never straddles two 512-byte blocks.
        if (out.Bytes.size() % 512 + 6 > 512) {
            out.Zeros(512 - out.Bytes.size() % 512);
        }
        out.U16LE(color.Red);
        out.U16LE(color.Green);
        out.U16LE(color.Blue);
    }
    return out.Bytes;
}

} // namespace quarnel::test
