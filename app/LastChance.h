// SPDX-License-Identifier: MIT
// What happens to a failure that nothing else caught.
#pragma once

#include <string>

namespace quarnel {

// Reports the failure being handled on standard error, with the module and offset where it was
// raised, and returns the failure box's text. Call only inside a catch block.
std::string ReportLastChance();

inline constexpr const char* kLastChanceTitle = "Application Error";

// Whether the report is also shown in a box: only where a display can be reached and no terminal
// sees the report (neither standard input nor standard error is one), so that a shell loop over
// many files never stops at a box.
bool LastChanceBoxWanted();

} // namespace quarnel
