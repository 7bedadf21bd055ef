#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds TargaSeeds() { return {}; }

} // namespace quarnel::test
