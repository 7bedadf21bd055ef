// SPDX-License-Identifier: MIT
#include "tests/support/Seeds.h"
#include "tests/support/formats/CutWriter.h"

namespace quarnel::test {

Seeds CutSeeds() {
    return {WriteCut(IndexedPattern(9, 6, 16)), WriteCut(IndexedPattern(300, 2, 2))};
}

} // namespace quarnel::test
