// SPDX-License-Identifier: MIT
#include "tests/support/PictureCaseMaking.h"
#include "tests/support/Seeds.h"
#include "tests/support/formats/RlaWriter.h"

namespace quarnel::test {

Seeds RlaSeeds() {
    const auto samples = [](int c, int x, int y) {
        return static_cast<std::uint32_t>((x / 3) * 50 + y * 7 + c * 90) & 0xFF;
    };
    const auto layout = [](std::int16_t color, std::int16_t matte, std::int16_t bits) {
        RlaLayout s;
        s.Right = 8;
        s.Top = 4;
        s.ColorChannels = color;
        s.MatteChannels = matte;
        s.ColorBits = bits;
        return s;
    };
    return {WriteRla(layout(3, 0, 8), samples), WriteRla(layout(3, 1, 16), samples),
            WriteRla(layout(1, 0, 8), samples)};
}

namespace {

RlaLayout Rla40x30() {
    RlaLayout layout;
    layout.Right = 39;
    layout.Top = 29;
    return layout;
}

} // namespace

std::vector<PictureCaseRow> RlaCases() {
    return {
        {"Rla",
         [] {
             const KnownPicture colours = ColorPattern(40, 30);
             return Shown("picture.rla",
                          WriteRla(Rla40x30(),
                                   [&](int c, int x, int y) { return Channel(colours, c, x, y); }),
                          colours);
         }},
        {"Rpf",
         [] {
             const KnownPicture alpha = WithAlpha(ColorPattern(40, 30));
             RlaLayout matte = Rla40x30();
             matte.MatteChannels = 1;
             return Shown(
                 "picture.rpf",
                 WriteRla(matte, [&](int c, int x, int y) { return Channel(alpha, c, x, y); }),
                 alpha);
         }},
    };
}

} // namespace quarnel::test
