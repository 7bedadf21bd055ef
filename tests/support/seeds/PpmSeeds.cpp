#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds PpmSeeds() { return {}; }

} // namespace quarnel::test
