#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds PcdSeeds() { return {}; }

} // namespace quarnel::test
