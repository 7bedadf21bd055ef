// SPDX-License-Identifier: MIT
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

} // namespace quarnel::test
