#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds BmpSeeds() { return {}; }

} // namespace quarnel::test
