// SPDX-License-Identifier: MIT
#include "tests/support/PictureCaseMaking.h"
#include "tests/support/Seeds.h"
#include "tests/support/formats/PsdWriter.h"

namespace quarnel::test {

Seeds PsdSeeds() {
    const auto samples = [](int c, int x, int y) {
        return static_cast<std::uint32_t>((x / 2) * 40 + y * 9 + c * 70) & 0xFF;
    };
    const auto layout = [](std::uint16_t mode, std::uint16_t depth, std::uint16_t channels,
                           std::uint16_t compression) {
        PsdLayout s;
        s.Mode = mode;
        s.Depth = depth;
        s.Channels = channels;
        s.Compression = compression;
        s.Width = 9;
        s.Height = 5;
        return s;
    };
    PsdLayout indexed = layout(2, 8, 1, 1);
    indexed.ModeData.assign(768, 0x40);
    PsdLayout alpha = layout(3, 8, 4, 1);
    alpha.LayerCount = -1;
    PsdLayout large = layout(4, 8, 4, 1);
    large.Version = 2;
    return {
        WritePsd(layout(0, 1, 1, 1), [](int, int x, int y) { return (x + y) & 1u; }),
        WritePsd(layout(1, 16, 1, 0), samples),
        WritePsd(indexed, samples),
        WritePsd(alpha, samples),
        WritePsd(layout(9, 8, 3, 0), samples),
        WritePsd(large, samples),
        WritePsd(layout(3, 32, 3, 0), samples), // floats
        WritePsd(layout(7, 8, 3, 1), samples),  // Multichannel
    };
}

namespace {

PsdLayout Psd40x30() {
    PsdLayout layout;
    layout.Width = 40;
    layout.Height = 30;
    return layout;
}

} // namespace

std::vector<PictureCaseRow> PsdCases() {
    return {
        {"Psd",
         [] {
             const KnownPicture colours = ColorPattern(40, 30);
             PsdLayout rgb = Psd40x30();
             rgb.Compression = 1;
             return Shown(
                 "picture.psd",
                 WritePsd(rgb, [&](int c, int x, int y) { return Channel(colours, c, x, y); }),
                 colours);
         }},
        {"Pdd",
         [] {
             const KnownPicture greys = GreyPattern(40, 30);
             PsdLayout grey = Psd40x30();
             grey.Mode = 1;
             grey.Channels = 1;
             return Shown(
                 "picture.pdd",
                 WritePsd(grey, [&](int c, int x, int y) { return Channel(greys, c, x, y); }),
                 greys);
         }},
    };
}

} // namespace quarnel::test
