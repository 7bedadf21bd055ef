// SPDX-License-Identifier: MIT
#include "tests/support/PictureCaseMaking.h"
#include "tests/support/Seeds.h"
#include "tests/support/formats/PpmWriter.h"

namespace quarnel::test {

Seeds PpmSeeds() {
    Seeds seeds;
    for (int kind = 1; kind <= 6; ++kind) {
        seeds.push_back(WritePnm(PnmOptions{kind, 255, kind <= 3}, ColorPattern(9, 4)));
    }
    seeds.push_back(WritePnm(PnmOptions{6, 65535, false}, ColorPattern(9, 4)));
    seeds.push_back(WritePnm(PnmOptions{5, 1000, true}, GreyPattern(9, 4)));
    return seeds;
}

std::vector<PictureCaseRow> PpmCases() {
    return {
        {"Ppm",
         [] {
             const KnownPicture colours = ColorPattern(40, 30);
             return Shown("picture.ppm", WritePnm({6, 255, false}, colours), colours);
         }},
        {"Pgm",
         [] {
             const KnownPicture greys = GreyPattern(40, 30);
             return Shown("picture.pgm", WritePnm({5, 255, false}, greys), greys);
         }},
        {"Pbm",
         [] {
             const KnownPicture colours = ColorPattern(40, 30);
             const KnownPicture blackAndWhite = Filled(40, 30, [&](int x, int y) {
                 return colours.At(x, y).Red < 128 ? Quad({0, 0, 0}) : Quad({255, 255, 255});
             });
             return Shown("picture.pbm", WritePnm({4, 255, false}, colours), blackAndWhite);
         }},
    };
}

} // namespace quarnel::test
