#include "tests/support/formats/PsdWriter.h"

#include "tests/support/formats/PackBits.h"

namespace quarnel::test {

namespace {

void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

std::vector<std::uint8_t> StoredRow(const PsdSpec& spec, const PsdSamples& samples, int c, int y) {
    std::vector<std::uint8_t> row;
    const int width = static_cast<int>(spec.Width);
    if (spec.Depth == 1) {
        row.assign((spec.Width + 7) / 8, 0);
        for (int x = 0; x < width; ++x) {
            if (samples(c, x, y) != 0) {
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        return row;
    }
    for (int x = 0; x < width; ++x) {
        Put(row, samples(c, x, y), spec.Depth / 8);
    }
    return row;
}

} // namespace

std::vector<std::uint8_t> WritePsd(const PsdSpec& spec, const PsdSamples& samples) {
    const bool large = spec.Version == 2;
    std::vector<std::uint8_t> out = {'8', 'B', 'P', 'S'};
    Put(out, spec.Version, 2);
    Put(out, 0, 6);
    Put(out, spec.Channels, 2);
    Put(out, spec.Height, 4);
    Put(out, spec.Width, 4);
    Put(out, spec.Depth, 2);
    Put(out, spec.Mode, 2);
    Put(out, spec.ModeData.size(), 4);
    out.insert(out.end(), spec.ModeData.begin(), spec.ModeData.end());
    Put(out, spec.Resources.size(), 4);
    out.insert(out.end(), spec.Resources.begin(), spec.Resources.end());
    const int lengthBytes = large ? 8 : 4;
    if (spec.LayerCount) {
        Put(out, static_cast<std::uint64_t>(lengthBytes + 2 + 4), lengthBytes);
        Put(out, 2, lengthBytes);
        Put(out, static_cast<std::uint16_t>(*spec.LayerCount), 2);
        Put(out, 0, 4); // global layer mask information
    } else {
        Put(out, 0, lengthBytes);
    }

    Put(out, spec.Compression, 2);
    const int height = static_cast<int>(spec.Height);
    std::vector<std::vector<std::uint8_t>> rows;
    for (int c = 0; c < spec.Channels; ++c) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(StoredRow(spec, samples, c, y));
            if (spec.Compression == 1) {
                rows.back() = PackBits(rows.back());
            }
        }
    }
    if (spec.Compression == 1) {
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
