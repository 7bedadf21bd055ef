#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds EmfSeeds() { return {}; }

} // namespace quarnel::test
