#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds CutSeeds() { return {}; }

} // namespace quarnel::test
