// SPDX-License-Identifier: MIT
#include "tests/support/PictureCaseMaking.h"
#include "tests/support/Seeds.h"
#include "tests/support/formats/SgiWriter.h"

namespace quarnel::test {

Seeds SgiSeeds() {
    return {
        WriteSgi(SgiOptions{false, 1, 3, 3}, ColorPattern(8, 6)),
        WriteSgi(SgiOptions{true, 1, 4, 3}, ColorPattern(8, 6, true)),
        WriteSgi(SgiOptions{true, 2, 1, 2}, GreyPattern(8, 6)),
        WriteSgi(SgiOptions{false, 2, 2, 3}, GreyPattern(8, 6, true)),
    };
}

std::vector<PictureCaseRow> SgiCases() {
    return {
        {"Sgi",
         [] {
             const KnownPicture colours = ColorPattern(40, 30);
             return Shown("picture.sgi", WriteSgi({true, 1, 3, 3}, colours), colours);
         }},
        {"Rgb",
         [] {
             const KnownPicture colours = ColorPattern(40, 30);
             return Shown("picture.rgb", WriteSgi({false, 1, 3, 3}, colours), colours);
         }},
        {"Rgba",
         [] {
             const KnownPicture alpha = WithAlpha(ColorPattern(40, 30));
             return Shown("picture.rgba", WriteSgi({true, 1, 4, 3}, alpha), alpha);
         }},
        {"Bw",
         [] {
             const KnownPicture greys = GreyPattern(40, 30);
             return Shown("picture.bw", WriteSgi({false, 1, 1, 2}, greys), greys);
         }},
    };
}

} // namespace quarnel::test
