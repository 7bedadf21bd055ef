// SPDX-License-Identifier: MIT
// What happens to a failure that nothing else caught.
#pragma once

#include <string>

namespace quarnel {

// Reports the failure being handled on standard error, with the module and offset where it was
// raised, and returns the failure box's text. Call only inside a catch block.
std::string ReportLastChance();

inline constexpr const char* kLastChanceTitle = "Application Error";

} // namespace quarnel
