#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds PsdSeeds() { return {}; }

} // namespace quarnel::test
