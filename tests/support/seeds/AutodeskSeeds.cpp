#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds AutodeskSeeds() { return {}; }

} // namespace quarnel::test
