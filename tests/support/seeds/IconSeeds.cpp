#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds IconSeeds() { return {}; }

} // namespace quarnel::test
