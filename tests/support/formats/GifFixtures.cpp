// SPDX-License-Identifier: MIT
#include "tests/support/PictureCaseMaking.h"
#include "tests/support/Seeds.h"
#include "tests/support/formats/GifWriter.h"

namespace quarnel::test {

Seeds GifSeeds() {
    std::vector<TColor> colours;
    for (int i = 0; i < 16; ++i) {
        colours.push_back({static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(i), 0});
    }
    const auto index = [](int x, int y) { return static_cast<std::uint8_t>((x + 2 * y) % 16); };
    GifLayout plain;
    plain.Width = 9;
    plain.Height = 7;
    plain.GlobalColors = colours;
    GifLayout interlaced = plain;
    interlaced.Interlaced = true;
    interlaced.Extensions = true;
    GifLayout local = plain;
    local.GlobalColors.clear();
    local.LocalColors = colours;
    local.ScreenWidth = 20;
    local.ScreenHeight = 10;
    local.Left = 3;
    local.SecondImage = true;
    GifLayout transparent = local;
    transparent.TransparentIndex = 5;
    // Minimum code size 11: a clear code, a literal, the string one code ahead, the end.
    const std::vector<std::uint8_t> wideCodes = {
        'G', 'I', 'F', '8', '9', 'a', 3,  0, 1,    0,    0,    0,    0,    0x2C, 0, 0,   0,
        0,   3,   0,   1,   0,   0,   11, 6, 0x00, 0x18, 0x00, 0x02, 0x18, 0x80, 0, 0x3B};
    return {WriteGif(plain, index), WriteGif(interlaced, index), WriteGif(local, index),
            WriteGif(transparent, index), wideCodes};
}

namespace {

PictureCase Gif() {
    const IndexedPicture picture = IndexedPattern(40, 30, 16);
    GifLayout layout;
    layout.Width = 40;
    layout.Height = 30;
    for (const TRGBQuad& c : picture.Palette) {
        layout.GlobalColors.push_back({c.Red, c.Green, c.Blue});
    }
    return Shown("picture.gif", WriteGif(layout, [&](int x, int y) { return picture.Index(x, y); }),
                 picture.Colors());
}

} // namespace

std::vector<PictureCaseRow> GifCases() {
    return {{"Gif", Gif}};
}

} // namespace quarnel::test
