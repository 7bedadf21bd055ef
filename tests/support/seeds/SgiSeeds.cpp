#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds SgiSeeds() { return {}; }

} // namespace quarnel::test
