#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds PcxSeeds() { return {}; }

} // namespace quarnel::test
