// SPDX-License-Identifier: MIT
// The time by which the window measures pauses between the user's key presses: the system's
// monotonic clock, unless a test has put a clock of its own in its place.
#pragma once

#include <chrono>
#include <functional>

namespace quarnel::platform {

using Clock = std::function<std::chrono::steady_clock::time_point()>;

// The time now, by the clock in use.
std::chrono::steady_clock::time_point Now();

// Puts the clock in place of the one in use, which it returns.
Clock SetClock(Clock clock);

} // namespace quarnel::platform
