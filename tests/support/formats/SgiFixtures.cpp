// SPDX-License-Identifier: MIT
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

} // namespace quarnel::test
