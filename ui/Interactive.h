// SPDX-License-Identifier: MIT
// What the window program runs: the interactive mode, or only the failure box.
#pragma once

namespace quarnel::ui {

// Runs the interactive mode: the splash, then the main window until it is closed. Returns the exit
// code.
int RunInteractive(int argc, char** argv);

// Shows a modal message box with a stop icon and an OK button, owned by no window.
void ShowFailureBox(const char* title, const char* text);

} // namespace quarnel::ui
