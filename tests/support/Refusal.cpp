// SPDX-License-Identifier: MIT
#include "tests/support/Refusal.h"

namespace quarnel::test {

std::string Described(const Exception& failure) {
    return std::string(failure.ClassName()) + " \"" + failure.Message() + "\"";
}

} // namespace quarnel::test
