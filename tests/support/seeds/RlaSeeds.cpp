#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds RlaSeeds() { return {}; }

} // namespace quarnel::test
