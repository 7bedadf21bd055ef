#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds GifSeeds() { return {}; }

} // namespace quarnel::test
