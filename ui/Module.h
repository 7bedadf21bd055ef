// The entry points the program finds when it loads the user-interface module: the only symbols the
// module shows.
#pragma once

#define QUARNEL_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

// Runs the interactive mode and returns the exit code.
QUARNEL_MODULE_ENTRY int QuarnelRunInteractive(int argc, char** argv);
// Shows a modal message box with a stop icon and an OK button, owned by no window.
QUARNEL_MODULE_ENTRY void QuarnelShowFailureBox(const char* title, const char* text);
