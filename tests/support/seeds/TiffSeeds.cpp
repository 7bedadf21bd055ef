#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds TiffSeeds() { return {}; }

} // namespace quarnel::test
