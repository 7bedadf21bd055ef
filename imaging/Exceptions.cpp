// SPDX-License-Identifier: MIT
#include "imaging/Exceptions.h"

#include <cstring>

namespace quarnel {

// Not inlined, so the return address is the throw site's.
__attribute__((noinline)) Exception::Exception(const std::string& message)
    : std::runtime_error(message), message_(message), address_(__builtin_return_address(0)) {}

std::string SystemErrorText(int code) {
    return std::strerror(code);
}

std::string WithReason(const std::string& sentence, int code) {
    return code != 0 ? sentence + ". " + SystemErrorText(code) : sentence;
}

} // namespace quarnel
