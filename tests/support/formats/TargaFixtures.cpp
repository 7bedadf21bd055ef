// SPDX-License-Identifier: MIT
#include "tests/support/PictureCaseMaking.h"
#include "tests/support/Seeds.h"
#include "tests/support/formats/TargaWriter.h"

namespace quarnel::test {

Seeds TargaSeeds() {
    const auto options = [](int type, int depth, int alphaBits = 0, int mapBits = 24) {
        TargaOptions o;
        o.ImageType = type;
        o.PixelDepth = depth;
        o.AlphaBits = alphaBits;
        o.ColorMapEntryBits = mapBits;
        o.TopToBottom = depth == 32;
        o.Id = type == 10 ? "seed" : "";
        return o;
    };
    return {
        WriteTarga(options(2, 24), ColorPattern(8, 6)),
        WriteTarga(options(10, 32, 8), ColorPattern(8, 6, true)),
        WriteTarga(options(10, 16), ColorPattern(8, 6)),
        WriteTarga(options(3, 8), GreyPattern(8, 6)),
        WriteTarga(options(11, 16, 8), GreyPattern(8, 6, true)),
        WriteTarga(options(1, 8, 0, 16), IndexedPattern(8, 6, 40)),
        WriteTarga(options(9, 8, 0, 32), IndexedPattern(8, 6, 40)),
    };
}

namespace {

TargaOptions Targa(int type, int depth, int alphaBits = 0) {
    TargaOptions o;
    o.ImageType = type;
    o.PixelDepth = depth;
    o.AlphaBits = alphaBits;
    o.TopToBottom = depth == 32;
    return o;
}

} // namespace

std::vector<PictureCaseRow> TargaCases() {
    return {
        {"Tga",
         [] {
             const KnownPicture colours = ColorPattern(40, 30);
             return Shown("picture.tga", WriteTarga(Targa(2, 24), colours), colours);
         }},
        {"Win",
         [] {
             const KnownPicture alpha = WithAlpha(ColorPattern(40, 30));
             return Shown("picture.win", WriteTarga(Targa(10, 32, 8), alpha), alpha);
         }},
        {"Vst",
         [] {
             const KnownPicture coarse = ColorPattern(40, 30, false, 8);
             return Shown("picture.vst", WriteTarga(Targa(10, 16), coarse), coarse, 7);
         }},
        {"Vda",
         [] {
             const KnownPicture greys = GreyPattern(40, 30);
             return Shown("picture.vda", WriteTarga(Targa(3, 8), greys), greys);
         }},
        {"Icb",
         [] {
             const IndexedPicture indexed = IndexedPattern(40, 30, 40);
             return Shown("picture.icb", WriteTarga(Targa(1, 8), indexed), indexed.Colors());
         }},
    };
}

} // namespace quarnel::test
