// SPDX-License-Identifier: MIT
#include "tests/support/Seeds.h"
#include "tests/support/formats/PcdWriter.h"

namespace quarnel::test {

Seeds PcdSeeds() {
    Seeds seeds;
    for (const std::uint8_t attributes : {0, 1}) { // upright, and turned a quarter
        seeds.push_back(WritePcd(
            [](int x, int y) { return static_cast<std::uint8_t>(x + y); },
            [](int x, int) { return static_cast<std::uint8_t>(100 + x % 100); },
            [](int, int y) { return static_cast<std::uint8_t>(90 + y % 100); }, attributes));
    }
    return seeds;
}

} // namespace quarnel::test
