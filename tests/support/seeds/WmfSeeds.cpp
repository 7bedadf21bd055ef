#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds WmfSeeds() { return {}; }

} // namespace quarnel::test
