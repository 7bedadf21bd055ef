// SPDX-License-Identifier: MIT
#include "tests/support/IconWriter.h"
#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds IconSeeds() {
    auto checker = [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 2); };
    auto corners = [](int x, int y) { return (x == 0 || x == 7) && (y == 0 || y == 7); };
    Seeds seeds;
    for (const int bitCount : {1, 4, 8}) {
        IconDibLayout layout = DibImage(8, 8, bitCount, checker, corners);
        layout.Palette = {0x000000, 0xFF0000};
        seeds.push_back(WriteIcon({WriteIconDib(layout)}));
    }
    const auto rgb = DibImage(
        8, 8, 24, [](int x, int y) { return 0x10000u * x + 0x100u * y; }, corners);
    const auto argb = DibImage(16, 16, 32, [](int x, int) { return 0x80FF0000u + x; });
    const auto png =
        WriteIconPng(4, 4, [](int x, int y) { return 0xFF000000u | (x * 64u << 8) | y; });
    seeds.push_back(WriteIcon({WriteIconDib(rgb), WriteIconDib(argb), png}));
    seeds.push_back(WriteIcon({png}));
    for (const int colorType : {0, 6}) {
        seeds.push_back(WriteIcon({WriteIconPng16(4, 4, colorType, [](int x, int y, int c) {
            return static_cast<std::uint16_t>(x * 0x4000 + y * 0x1000 + c * 0x0101);
        })}));
    }
    return seeds;
}

} // namespace quarnel::test
