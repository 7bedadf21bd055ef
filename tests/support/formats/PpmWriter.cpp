// SPDX-License-Identifier: MIT
#include "tests/support/formats/PpmWriter.h"

#include "tests/support/formats/ByteWriter.h"

#include <string>

namespace quarnel::test {

std::vector<std::uint8_t> WritePnm(const PnmOptions& o, const KnownPicture& picture) {
    ByteWriter out;
    const bool plain = o.Kind <= 3;
    const int family = plain ? o.Kind : o.Kind - 3; // 1 bitmap, 2 grey, 3 colour
    out.Text("P" + std::to_string(o.Kind) + "\n");
    if (o.Comments) {
        out.Text("# written by the tests\n");
    }
    out.Text(std::to_string(picture.Width) + (o.Comments ? " # width\n" : " "));
    out.Text(std::to_string(picture.Height) + "\n");
    if (family != 1) {
        out.Text(std::to_string(o.MaxValue) + "\n");
    }
    const auto scaled = [&](std::uint8_t component) {
        return (component * o.MaxValue + 127) / 255;
    };
    for (int y = 0; y < picture.Height; ++y) {
        if (plain && o.Comments) {
            out.Text("# row " + std::to_string(y) + "\n");
        }
        std::uint8_t bits = 0;
        for (int x = 0; x < picture.Width; ++x) {
            const TRGBQuad& c = picture.At(x, y);
            if (family == 1) {
                const bool black = c.Red < 128;
                if (plain) {
                    out.Text(black ? "1" : "0");
                    continue;
                }
                bits = static_cast<std::uint8_t>(bits | (black ? 0x80 >> (x % 8) : 0));
                if (x % 8 == 7 || x == picture.Width - 1) {
                    out.U8(bits);
                    bits = 0;
                }
                continue;
            }
            const std::uint8_t components[3] = {c.Red, c.Green, c.Blue};
            for (int k = 0; k < (family == 3 ? 3 : 1); ++k) {
                const unsigned sample = scaled(components[k]);
                if (plain) {
                    out.Text(std::to_string(sample) + " ");
                } else if (o.MaxValue > 255) {
                    out.U16BE(sample);
                } else {
                    out.U8(sample);
                }
            }
        }
        if (plain) {
            out.Text("\n");
        }
    }
    return out.Bytes;
}

} // namespace quarnel::test
