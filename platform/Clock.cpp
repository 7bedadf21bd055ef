// SPDX-License-Identifier: MIT
#include "platform/Clock.h"

#include <utility>

namespace quarnel::platform {

namespace {

Clock& CurrentClock() {
    static Clock clock = [] { return std::chrono::steady_clock::now(); };
    return clock;
}

} // namespace

std::chrono::steady_clock::time_point Now() {
    return CurrentClock()();
}

Clock SetClock(Clock clock) {
    return std::exchange(CurrentClock(), std::move(clock));
}

} // namespace quarnel::platform
