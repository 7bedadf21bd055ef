// SPDX-License-Identifier: MIT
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

} // namespace quarnel::test
