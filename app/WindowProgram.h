// SPDX-License-Identifier: MIT
// The window program, which holds Qt and the window side's libraries: the program replaces itself
// with it (same process, same parameters) when a window is needed, so that a command-line
// conversion loads none of that.
#pragma once

#include "app/CommandLine.h"

#include <string>

namespace quarnel {

// Replaces the process with the window program for the interactive mode. Its first item is this
// program's own path, so that it runs, and reports failures, as this program. Throws EOSError
// when the window program cannot be started.
[[noreturn]] void ReplaceWithWindowProgram(char** argv);

// Replaces the process with the window program showing the last-chance box; returns only when it
// cannot be started.
void ShowFailureBoxInWindowProgram(const std::string& text);

// Whether the window program was started to show the last-chance box only. The interactive mode
// never hands over exactly two parameters, so no command line of the user's can ask for this.
bool IsFailureBoxRequest(const Parameters& parameters);

} // namespace quarnel
