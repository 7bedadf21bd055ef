// SPDX-License-Identifier: MIT
#include "tests/support/PictureCaseMaking.h"
#include "tests/support/Seeds.h"
#include "tests/support/formats/PcxWriter.h"

namespace quarnel::test {

Seeds PcxSeeds() {
    const auto options = [](int bitsPerPixel, int planes, bool runsAcrossLines = false) {
        PcxOptions o;
        o.BitsPerPixel = bitsPerPixel;
        o.Planes = planes;
        o.RunsAcrossLines = runsAcrossLines;
        o.ExtraLineBytes = 1;
        return o;
    };
    return {
        WritePcx(options(8, 1), IndexedPattern(9, 6, 256)),
        WritePcx(options(1, 4), IndexedPattern(9, 6, 16)),
        WritePcx(options(1, 1, true), IndexedPattern(9, 6, 2)),
        WritePcx(options(2, 1), IndexedPattern(9, 6, 4)),
        WritePcx(options(8, 3), ColorPattern(9, 6)),
        WritePcx(options(8, 4, true), ColorPattern(9, 6, true)),
    };
}

namespace {

PcxOptions Pcx(int bitsPerPixel, int planes) {
    PcxOptions o;
    o.BitsPerPixel = bitsPerPixel;
    o.Planes = planes;
    return o;
}

} // namespace

std::vector<PictureCaseRow> PcxCases() {
    return {
        {"Pcx",
         [] {
             const IndexedPicture indexed = IndexedPattern(40, 30, 256);
             return Shown("picture.pcx", WritePcx(Pcx(8, 1), indexed), indexed.Colors());
         }},
        {"Pcc",
         [] {
             const KnownPicture colours = ColorPattern(40, 30);
             return Shown("picture.pcc", WritePcx(Pcx(8, 3), colours), colours);
         }},
        {"Scr",
         [] {
             const IndexedPicture sixteen = IndexedPattern(40, 30, 16);
             return Shown("picture.scr", WritePcx(Pcx(1, 4), sixteen), sixteen.Colors());
         }},
    };
}

} // namespace quarnel::test
