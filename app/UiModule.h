// The user-interface module: the program loads Qt only when it needs a window.
#pragma once

#include <string>

namespace quarnel {

// Runs the interactive mode and returns its exit code. Throws Exception when there is no display
// to show the window on or the module cannot be loaded.
int RunInteractive(int argc, char** argv);

// Shows the failure box; does nothing when the module cannot be loaded.
void ShowFailureBox(const std::string& title, const std::string& text);

} // namespace quarnel
