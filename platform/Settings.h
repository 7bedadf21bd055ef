// SPDX-License-Identifier: MIT
// The per-user settings key: an empty settings file that marks the program as having run.
#pragma once

#include <filesystem>

namespace quarnel::platform {

// $XDG_CONFIG_HOME/Tovask/Quarnel.conf, with ~/.config in place of an unset or relative
// XDG_CONFIG_HOME.
std::filesystem::path SettingsFilePath();

// Creates the settings file, empty, when it is missing; an existing one is left as it is. Nothing
// is ever written to it, and a failure is not reported.
void CreateSettingsKey();

} // namespace quarnel::platform
