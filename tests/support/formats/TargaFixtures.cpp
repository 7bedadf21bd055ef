// SPDX-License-Identifier: MIT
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

} // namespace quarnel::test
