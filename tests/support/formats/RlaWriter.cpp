// SPDX-License-Identifier: MIT
#include "tests/support/formats/RlaWriter.h"

namespace quarnel::test {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::size_t at, int value) {
    out[at] = static_cast<std::uint8_t>(value >> 8);
    out[at + 1] = static_cast<std::uint8_t>(value);
}

// Runs of two or more equal bytes as (count - 1, byte); other bytes as (-count, bytes...).
std::vector<std::uint8_t> EncodeRuns(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t run = 1;
        while (i + run < bytes.size() && run < 128 && bytes[i + run] == bytes[i]) {
            ++run;
        }
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(run - 1));
            out.push_back(bytes[i]);
            i += run;
            continue;
        }
        std::size_t count = 1;
        while (i + count < bytes.size() && count < 128 &&
               !(i + count + 1 < bytes.size() && bytes[i + count] == bytes[i + count + 1])) {
            ++count;
        }
        out.push_back(static_cast<std::uint8_t>(256 - count));
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i),
                   bytes.begin() + static_cast<std::ptrdiff_t>(i + count));
        i += count;
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> WriteRla(const RlaLayout& layout, const RlaSamples& samples) {
    const int width = layout.Right - layout.Left + 1;
    const int height = layout.Top - layout.Bottom + 1;
    std::vector<std::uint8_t> out(740, 0);
    const int window[] = {layout.Left, layout.Right, layout.Bottom, layout.Top};
    for (int i = 0; i < 4; ++i) {
        Put16(out, 2 * static_cast<std::size_t>(i), window[i]);
        Put16(out, 8 + 2 * static_cast<std::size_t>(i), window[i]);
    }
    const auto storage = [](int bits) { return bits > 8 ? 1 : 0; };
    Put16(out, 18, storage(layout.ColorBits));
    Put16(out, 20, layout.ColorChannels);
    Put16(out, 22, layout.MatteChannels);
    Put16(out, 24, layout.AuxChannels);
    Put16(out, 26, 0xFFFE);
    Put16(out, 658, layout.ColorBits);
    Put16(out, 660, storage(layout.MatteBits));
    Put16(out, 662, layout.MatteBits);
    Put16(out, 664, storage(layout.AuxBits));
    Put16(out, 666, layout.AuxBits);

    const std::size_t table = out.size();
    out.resize(table + 4 * static_cast<std::size_t>(height));
    const int channels = layout.ColorChannels + layout.MatteChannels + layout.AuxChannels;
    for (int stored = 0; stored < height; ++stored) {
        const int y = height - 1 - stored;
        const auto offset = static_cast<std::uint32_t>(out.size());
        for (int b = 0; b < 4; ++b) {
            out[table + 4 * static_cast<std::size_t>(stored) + static_cast<std::size_t>(b)] =
                static_cast<std::uint8_t>(offset >> (24 - 8 * b));
        }
        for (int c = 0; c < channels; ++c) {
            const int bits = c < layout.ColorChannels                          ? layout.ColorBits
                             : c < layout.ColorChannels + layout.MatteChannels ? layout.MatteBits
                                                                               : layout.AuxBits;
            std::vector<std::uint8_t> high;
            std::vector<std::uint8_t> low;
            for (int x = 0; x < width; ++x) {
                const std::uint32_t value = samples(c, x, y);
                high.push_back(static_cast<std::uint8_t>(bits > 8 ? value >> 8 : value));
                low.push_back(static_cast<std::uint8_t>(value));
            }
            if (bits > 8) {
                high.insert(high.end(), low.begin(), low.end());
            }
            const auto encoded = EncodeRuns(high);
            out.push_back(static_cast<std::uint8_t>(encoded.size() >> 8));
            out.push_back(static_cast<std::uint8_t>(encoded.size()));
            out.insert(out.end(), encoded.begin(), encoded.end());
        }
    }
    return out;
}

} // namespace quarnel::test
