// SPDX-License-Identifier: MIT
#include "tests/support/formats/AutodeskWriter.h"

#include "tests/support/formats/ByteWriter.h"

namespace quarnel::test {

std::vector<std::uint8_t> WriteAutodesk(const IndexedPicture& picture) {
    ByteWriter out;
    out.U16LE(0x9119);
    out.U16LE(static_cast<unsigned>(picture.Width));
    out.U16LE(static_cast<unsigned>(picture.Height));
    out.U16LE(12); // position of a cel
    out.U16LE(34);
    out.U8(8);
    out.U8(0);
    const auto size = static_cast<std::uint32_t>(picture.Indices.size());
    out.U16LE(size & 0xFFFF);
    out.U16LE(size >> 16);
    out.Zeros(16);
    for (std::size_t i = 0; i < 256; ++i) {
        const TRGBQuad c = i < picture.Palette.size() ? picture.Palette[i] : TRGBQuad{};
        out.Append(std::vector<std::uint8_t>{c.Red, c.Green, c.Blue});
    }
    out.Append(picture.Indices);
    return out.Bytes;
}

} // namespace quarnel::test
