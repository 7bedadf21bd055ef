// SPDX-License-Identifier: MIT
#include "tests/support/PictureCaseMaking.h"
#include "tests/support/Seeds.h"
#include "tests/support/formats/TiffWriter.h"

#include <tiffio.h>

namespace quarnel::test {

Seeds TiffSeeds() {
    const auto samples = [](int x, int y, int c) {
        return static_cast<std::uint32_t>(x * 9 + y * 5 + c * 3) & 0xF;
    };
    const auto layout = [](std::uint16_t photometric, std::uint16_t bits, std::uint16_t spp,
                           std::uint16_t compression) {
        TiffLayout l;
        l.Photometric = photometric;
        l.BitsPerSample = bits;
        l.SamplesPerPixel = spp;
        l.Compression = compression;
        return l;
    };
    TiffLayout palette = layout(PHOTOMETRIC_PALETTE, 4, 1, COMPRESSION_PACKBITS);
    palette.ColorMap.assign(48, 0x8080);
    TiffLayout tiled = layout(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_ADOBE_DEFLATE);
    tiled.Tile = 16;
    tiled.Planar = PLANARCONFIG_SEPARATE;
    TiffLayout alpha = layout(PHOTOMETRIC_RGB, 8, 4, COMPRESSION_LZW);
    alpha.ExtraSample = EXTRASAMPLE_UNASSALPHA;
    TiffLayout jpeg = layout(PHOTOMETRIC_YCBCR, 8, 3, COMPRESSION_JPEG);
    jpeg.RowsPerStrip = 16;
    TiffLayout greyAlpha = layout(PHOTOMETRIC_MINISBLACK, 8, 2, COMPRESSION_NONE);
    greyAlpha.ExtraSample = EXTRASAMPLE_UNASSALPHA;
    TiffLayout alpha16 = layout(PHOTOMETRIC_RGB, 16, 4, COMPRESSION_ADOBE_DEFLATE);
    alpha16.ExtraSample = EXTRASAMPLE_UNASSALPHA;
    alpha16.Tile = 16;
    alpha16.Planar = PLANARCONFIG_SEPARATE;
    alpha16.Orientation = ORIENTATION_LEFTBOT;
    TiffLayout grey16Tiles = layout(PHOTOMETRIC_MINISWHITE, 16, 1, COMPRESSION_LZW);
    grey16Tiles.Tile = 16;
    TiffLayout turned = layout(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_PACKBITS);
    turned.Orientation = ORIENTATION_RIGHTTOP;
    return {
        WriteTiff(layout(PHOTOMETRIC_MINISBLACK, 8, 1, COMPRESSION_NONE), 8, 6, samples),
        WriteTiff(layout(PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4), 8, 6, samples),
        WriteTiff(layout(PHOTOMETRIC_MINISBLACK, 16, 1, COMPRESSION_LZW), 8, 6, samples),
        WriteTiff(palette, 8, 6, samples),
        WriteTiff(tiled, 20, 18, samples),
        WriteTiff(alpha, 8, 6, samples),
        WriteTiff(layout(PHOTOMETRIC_SEPARATED, 8, 4, COMPRESSION_NONE), 8, 6, samples),
        WriteTiff(jpeg, 16, 16, samples),
        WriteTiff(greyAlpha, 8, 6, samples),
        WriteTiff(alpha16, 20, 18, samples),
        WriteTiff(grey16Tiles, 20, 18, samples),
        WriteTiff(turned, 8, 6, samples),
        WriteTiff(layout(PHOTOMETRIC_CIELAB, 16, 3, COMPRESSION_LZW), 8, 6, samples),
        WriteTiff(layout(PHOTOMETRIC_SEPARATED, 16, 4, COMPRESSION_PACKBITS), 8, 6, samples),
    };
}

namespace {

PictureCase RgbTiff() {
    const KnownPicture colours = ColorPattern(40, 30);
    TiffLayout rgb;
    rgb.Compression = COMPRESSION_LZW;
    return Shown("picture.tif",
                 WriteTiff(rgb, 40, 30,
                           [&](int x, int y, int c) -> std::uint32_t {
                               const TRGBQuad& p = colours.At(x, y);
                               return c == 0 ? p.Red : c == 1 ? p.Green : p.Blue;
                           }),
                 colours);
}

PictureCase PaletteTiff() {
    const IndexedPicture indexed = IndexedPattern(40, 30, 16);
    TiffLayout palette;
    palette.Photometric = PHOTOMETRIC_PALETTE;
    palette.BitsPerSample = 4;
    palette.SamplesPerPixel = 1;
    palette.Compression = COMPRESSION_PACKBITS;
    for (const auto component : {&TRGBQuad::Red, &TRGBQuad::Green, &TRGBQuad::Blue}) {
        for (const TRGBQuad& entry : indexed.Palette) {
            palette.ColorMap.push_back(static_cast<std::uint16_t>(entry.*component * 257));
        }
    }
    return Shown("picture.tiff",
                 WriteTiff(palette, 40, 30, [&](int x, int y, int) { return indexed.Index(x, y); }),
                 indexed.Colors());
}

} // namespace

std::vector<PictureCaseRow> TiffCases() {
    return {{"Tif", RgbTiff}, {"Tiff", PaletteTiff}};
}

} // namespace quarnel::test
