// SPDX-License-Identifier: MIT
// The window side's start-up, which the program and the window tests share.
#pragma once

namespace quarnel::ui {

// Gives the application object what it needs before the first window: NameApplication, the help
// file in force for context help, the JPEG decoding defaults for the screen's colour depth, and
// the complete list of picture formats. Call it once, right after the application object is made.
void StartApplication();

// What the desktop and every window, failure boxes included, know the application by: its names,
// the desktop entry that stands for it, and its icon.
void NameApplication();

} // namespace quarnel::ui
