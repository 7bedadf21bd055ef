// The entry points the program finds when it loads the user-interface module.
#pragma once

extern "C" {
// Runs the interactive mode and returns the exit code.
int QuarnelRunInteractive(int argc, char** argv);
// Shows a modal message box with a stop icon and an OK button, owned by no window.
void QuarnelShowFailureBox(const char* title, const char* text);
}
