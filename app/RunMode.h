// SPDX-License-Identifier: MIT
// The run mode, chosen once at start from the parameters.
#pragma once

#include "app/CommandLine.h"

namespace quarnel {

enum class RunMode { CommandLine, Interactive, Usage, Version };

// Exactly two parameters convert without a window; "--help", "-h" or "--version" alone print what
// they ask for; any other parameters open the main window.
RunMode ChooseRunMode(const Parameters& parameters);

} // namespace quarnel
