// The program's own file, as the system knows it.
#pragma once

#include <string>

namespace quarnel::platform {

// The full path of the running executable; empty when the system does not say.
std::string ProgramFilePath();
// Its name without the folder.
std::string ProgramFileName();
// Its folder, without a trailing separator.
std::string ProgramFolder();

} // namespace quarnel::platform
