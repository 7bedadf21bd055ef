// SPDX-License-Identifier: MIT
// The program's own file, as the system knows it.
#pragma once

#include <string>

namespace quarnel::platform {

// The program the user started: the window program runs on its behalf, and is told its path.
void SetProgramFilePath(std::string path);

// The full path of the program; empty when the system does not say.
std::string ProgramFilePath();
// Its name without the folder.
std::string ProgramFileName();
// Its folder, without a trailing separator.
std::string ProgramFolder();

} // namespace quarnel::platform
