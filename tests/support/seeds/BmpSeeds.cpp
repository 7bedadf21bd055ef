// SPDX-License-Identifier: MIT
#include "tests/support/BmpWriter.h"
#include "tests/support/Seeds.h"

namespace quarnel::test {
namespace {

std::vector<TRGBQuad> Ramp(std::size_t count) {
    std::vector<TRGBQuad> colors(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 255 / (count - 1));
        colors[i] = {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v / 2), 0};
    }
    return colors;
}

std::uint32_t Pattern(int x, int y) {
    return static_cast<std::uint32_t>(x * 37 + y * 101 + x * y);
}

BmpLayout Packed(int width, int height, std::uint16_t bitCount, std::uint32_t compression = 0,
                 std::vector<std::uint32_t> masks = {}) {
    BmpLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.BitCount = bitCount;
    layout.Compression = compression;
    layout.Masks = std::move(masks);
    if (bitCount <= 8) {
        layout.Colors = Ramp(std::size_t{1} << bitCount);
    }
    const std::uint32_t keep = bitCount == 32 ? 0xFFFFFFFF : (1u << bitCount) - 1;
    layout.Pixels =
        PackPixels(width, height, bitCount, [keep](int x, int y) { return Pattern(x, y) & keep; });
    return layout;
}

BmpLayout Rle(std::uint16_t bitCount, std::vector<std::uint8_t> codes) {
    BmpLayout layout;
    layout.Width = 8;
    layout.Height = 4;
    layout.BitCount = bitCount;
    layout.Compression = bitCount == 8 ? 1 : 2;
    layout.Colors = Ramp(16);
    layout.Pixels = std::move(codes);
    return layout;
}

} // namespace

Seeds BmpSeeds() {
    BmpLayout core = Packed(7, 5, 8);
    core.HeaderSize = 12;
    BmpLayout v4 = Packed(6, -4, 32, 3, {0xFF0000, 0xFF00, 0xFF});
    v4.HeaderSize = 108;
    BmpLayout v5 = Packed(5, 3, 24);
    v5.HeaderSize = 124;
    BmpLayout os2 = Packed(6, 3, 8);
    os2.HeaderSize = 64;
    BmpLayout os2Short = Packed(5, 3, 24);
    os2Short.HeaderSize = 16;
    BmpLayout v3 = Packed(4, 3, 32, 6, {0xFF0000, 0xFF00, 0xFF});
    v3.HeaderSize = 56;
    BmpLayout gap = Packed(7, 3, 4);
    gap.Gap = {1, 2, 3, 4, 5};
    BmpLayout rle24;
    rle24.HeaderSize = 64;
    rle24.Width = 4;
    rle24.Height = 2;
    rle24.BitCount = 24;
    rle24.Compression = 4;
    rle24.Pixels = {3, 10, 20, 30, 0, 0, 0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1};
    const std::vector<std::uint8_t> headerless = WriteBmp(Packed(6, 5, 8));
    return {
        std::vector<std::uint8_t>(headerless.begin() + 14, headerless.end()),
        WriteBmp(os2),
        WriteBmp(os2Short),
        WriteBmp(v3),
        WriteBmp(gap),
        WriteBmp(rle24),
        WriteBmp(Packed(9, 3, 2)),
        WriteBmp(Packed(4, 3, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000})),
        WriteBmp(Packed(9, 4, 1)),
        WriteBmp(Packed(7, 3, 4)),
        WriteBmp(Packed(6, 5, 8)),
        WriteBmp(core),
        WriteBmp(Packed(5, 4, 16)),
        WriteBmp(Packed(5, 4, 16, 3, {0xF800, 0x07E0, 0x001F})),
        WriteBmp(Packed(5, 4, 16, 3, {0x0F00, 0x00F0, 0x000F})),
        WriteBmp24(6, 4,
                   [](int x, int y) {
                       return TColor{static_cast<std::uint8_t>(x * 40),
                                     static_cast<std::uint8_t>(y * 60), 128};
                   }),
        WriteBmp(Packed(4, -3, 24)),
        WriteBmp(Packed(4, 3, 32)),
        WriteBmp(v4),
        WriteBmp(v5),
        WriteBmp(Rle(8, {3, 1, 0, 3, 4, 5, 6, 0, 0, 2, 2, 7, 0, 0, 0, 2, 1, 1, 2, 9, 0, 1})),
        WriteBmp(Rle(4, {4, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 0, 0, 2, 2, 1, 3, 0xAB, 0, 1})),
    };
}

} // namespace quarnel::test
