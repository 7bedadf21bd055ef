// SPDX-License-Identifier: MIT
// A clock that stands still until the test moves it on, for the lists' type-ahead.
#pragma once

#include <chrono>
#include <functional>

namespace quarnel::test {

class ManualClock {
public:
    ManualClock() = default;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void advance(std::chrono::milliseconds time) { now_ += time; }
    // Reads this clock, which must outlive whatever it is given to.
    std::function<std::chrono::steady_clock::time_point()> reading() const {
        return [this] { return now_; };
    }

private:
    std::chrono::steady_clock::time_point now_;
};

} // namespace quarnel::test
