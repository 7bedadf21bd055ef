// SPDX-License-Identifier: MIT
#include "tests/support/formats/PsdWriter.h"

#include "tests/support/formats/PackBits.h"

namespace quarnel::test {

namespace {

void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

std::vector<std::uint8_t> StoredRow(const PsdLayout& layout, const PsdSamples& samples, int c,
                                    int y) {
    std::vector<std::uint8_t> row;
    const int width = static_cast<int>(layout.Width);
    if (layout.Depth == 1) {
        row.assign((layout.Width + 7) / 8, 0);
        for (int x = 0; x < width; ++x) {
            if (samples(c, x, y) != 0) {
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        return row;
    }
    for (int x = 0; x < width; ++x) {
        Put(row, samples(c, x, y), layout.Depth / 8);
    }
    return row;
}

} // namespace

std::vector<std::uint8_t> WritePsd(const PsdLayout& layout, const PsdSamples& samples) {
    const bool large = layout.Version == 2;
    std::vector<std::uint8_t> out = {'8', 'B', 'P', 'S'};
    Put(out, layout.Version, 2);
    Put(out, 0, 6);
    Put(out, layout.Channels, 2);
    Put(out, layout.Height, 4);
    Put(out, layout.Width, 4);
    Put(out, layout.Depth, 2);
    Put(out, layout.Mode, 2);
    Put(out, layout.ModeData.size(), 4);
    out.insert(out.end(), layout.ModeData.begin(), layout.ModeData.end());
    Put(out, layout.Resources.size(), 4);
    out.insert(out.end(), layout.Resources.begin(), layout.Resources.end());
    const int lengthBytes = large ? 8 : 4;
    if (layout.LayerCount) {
        Put(out, static_cast<std::uint64_t>(lengthBytes + 2 + 4), lengthBytes);
        Put(out, 2, lengthBytes);
        Put(out, static_cast<std::uint16_t>(*layout.LayerCount), 2);
        Put(out, 0, 4); // global layer mask information
    } else {
        Put(out, 0, lengthBytes);
    }

    Put(out, layout.Compression, 2);
    const int height = static_cast<int>(layout.Height);
    std::vector<std::vector<std::uint8_t>> rows;
    for (int c = 0; c < layout.Channels; ++c) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(StoredRow(layout, samples, c, y));
            if (layout.Compression == 1) {
                rows.back() = PackBits(rows.back());
            }
        }
    }
    if (layout.Compression == 1) {
        for (const auto& row : rows) {
            Put(out, row.size(), large ? 4 : 2);
        }
    }
    for (const auto& row : rows) {
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace quarnel::test
