// SPDX-License-Identifier: MIT
// A clock that stands still until the test moves it on: the window's clock while it lives.
#pragma once

#include "platform/Clock.h"

#include <chrono>
#include <utility>

namespace quarnel::test {

class ManualClock {
public:
    ManualClock() : previous_(platform::SetClock([this] { return now_; })) {}
    ~ManualClock() { platform::SetClock(std::move(previous_)); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void advance(std::chrono::milliseconds time) { now_ += time; }

private:
    std::chrono::steady_clock::time_point now_;
    platform::Clock previous_;
};

} // namespace quarnel::test
