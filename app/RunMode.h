// The run mode, chosen once at start from the parameters.
#pragma once

#include "app/CommandLine.h"

namespace quarnel {

enum class RunMode { CommandLine, Interactive };

// Exactly two parameters convert without a window; any other count opens the main window.
RunMode ChooseRunMode(const Parameters& parameters);

} // namespace quarnel
