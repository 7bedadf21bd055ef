#include "tests/support/Seeds.h"

namespace quarnel::test {

Seeds JpegSeeds() { return {}; }

} // namespace quarnel::test
