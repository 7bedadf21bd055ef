// SPDX-License-Identifier: MIT
// The check every refusal test makes: a load that must fail with a given kind of failure and
// exactly its message. When the check fails it says what was expected and what happened instead.
#pragma once

#include "imaging/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quarnel::test {

// A failure as the checks report it: its kind, then its message in quotes.
std::string Described(const Exception& failure);

// load must throw Kind, or a kind derived from it, with exactly the message.
template <class Kind>
testing::AssertionResult Refused(const std::function<void()>& load, const std::string& message) {
    const std::string expected = "expected " + Described(Kind(message));
    try {
        load();
    } catch (const Exception& failure) {
        if (dynamic_cast<const Kind*>(&failure) != nullptr && failure.Message() == message) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << expected << ", got " << Described(failure);
    }
    return testing::AssertionFailure() << expected << ", but it loaded";
}

} // namespace quarnel::test
