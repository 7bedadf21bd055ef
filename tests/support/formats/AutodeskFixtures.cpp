// SPDX-License-Identifier: MIT
#include "tests/support/Seeds.h"
#include "tests/support/formats/AutodeskWriter.h"

namespace quarnel::test {

Seeds AutodeskSeeds() {
    return {WriteAutodesk(IndexedPattern(8, 6, 64)), WriteAutodesk(IndexedPattern(1, 1, 1))};
}

} // namespace quarnel::test
