// SPDX-License-Identifier: MIT
#include "tests/support/formats/SgiWriter.h"

#include "tests/support/formats/ByteWriter.h"

namespace quarnel::test {

namespace {

std::uint8_t Component(const TRGBQuad& c, int channel, int channels) {
    if (channels <= 2) {
        return channel == 0 ? c.Red : c.Reserved;
    }
    const std::uint8_t components[4] = {c.Red, c.Green, c.Blue, c.Reserved};
    return components[channel];
}

void Sample(ByteWriter& out, unsigned value, int bytesPerChannel) {
    if (bytesPerChannel == 1) {
        out.U8(value);
    } else {
        out.U16BE(value * 257);
    }
}

void Counter(ByteWriter& out, unsigned value, int bytesPerChannel) {
    if (bytesPerChannel == 1) {
        out.U8(value);
    } else {
        out.U16BE(value);
    }
}

// Copy packets (count with the high bit) and repeat packets of at most 127 samples, then a zero.
void WriteRow(ByteWriter& out, const std::vector<std::uint8_t>& row, int bytesPerChannel) {
    std::size_t i = 0;
    while (i < row.size()) {
        std::size_t run = 1;
        while (i + run < row.size() && run < 127 && row[i + run] == row[i]) {
            ++run;
        }
        if (run >= 3) {
            Counter(out, static_cast<unsigned>(run), bytesPerChannel);
            Sample(out, row[i], bytesPerChannel);
            i += run;
            continue;
        }
        std::size_t copy = 1;
        while (i + copy < row.size() && copy < 127 &&
               !(i + copy + 2 < row.size() && row[i + copy] == row[i + copy + 1] &&
                 row[i + copy] == row[i + copy + 2])) {
            ++copy;
        }
        Counter(out, static_cast<unsigned>(0x80 | copy), bytesPerChannel);
        for (std::size_t k = 0; k < copy; ++k) {
            Sample(out, row[i + k], bytesPerChannel);
        }
        i += copy;
    }
    Counter(out, 0, bytesPerChannel);
}

} // namespace

std::vector<std::uint8_t> WriteSgi(const SgiOptions& o, const KnownPicture& picture) {
    const int height = o.Dimension == 1 ? 1 : picture.Height;
    ByteWriter out;
    out.U16BE(474);
    out.U8(o.RunLength ? 1 : 0);
    out.U8(static_cast<unsigned>(o.BytesPerChannel));
    out.U16BE(static_cast<unsigned>(o.Dimension));
    out.U16BE(static_cast<unsigned>(picture.Width));
    out.U16BE(static_cast<unsigned>(height));
    out.U16BE(static_cast<unsigned>(o.Channels));
    out.U32BE(0);
    out.U32BE(o.BytesPerChannel == 1 ? 255 : 65535);
    out.Zeros(4);
    out.Text("test picture");
    out.Zeros(80 - 12);
    out.U32BE(0);
    out.Zeros(512 - out.Bytes.size());

    // Channel after channel, each bottom row first.
    std::vector<std::vector<std::uint8_t>> rows;
    for (int channel = 0; channel < o.Channels; ++channel) {
        for (int fileRow = 0; fileRow < height; ++fileRow) {
            std::vector<std::uint8_t> row;
            for (int x = 0; x < picture.Width; ++x) {
                row.push_back(Component(picture.At(x, height - 1 - fileRow), channel, o.Channels));
            }
            rows.push_back(row);
        }
    }
    if (!o.RunLength) {
        for (const auto& row : rows) {
            for (const std::uint8_t value : row) {
                Sample(out, value, o.BytesPerChannel);
            }
        }
        return out.Bytes;
    }
    ByteWriter data;
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> lengths;
    const std::size_t dataStart = 512 + rows.size() * 8;
    for (const auto& row : rows) {
        offsets.push_back(static_cast<std::uint32_t>(dataStart + data.Bytes.size()));
        const std::size_t before = data.Bytes.size();
        WriteRow(data, row, o.BytesPerChannel);
        lengths.push_back(static_cast<std::uint32_t>(data.Bytes.size() - before));
    }
    for (const auto offset : offsets) {
        out.U32BE(offset);
    }
    for (const auto length : lengths) {
        out.U32BE(length);
    }
    out.Append(data.Bytes);
    return out.Bytes;
}

} // namespace quarnel::test
