// SPDX-License-Identifier: MIT
// The program's help, asked for by its help file's name (quarnel.hlp), is its HTML help, installed
// with it and opened in the desktop's browser: the contents for the help command, a topic's own
// page, which leads to its section, for context help. Other help files are found and opened as
// the desktop viewer does.
#pragma once

#include "platform/HelpManager.h"

#include <string>

namespace quarnel::ui {

// helpFolder holds quarnel.html and a page topic-N.html for each topic N.
quarnel::platform::HelpManager::Viewer HtmlHelpViewer(std::string helpFolder,
                                                      quarnel::platform::HelpLauncher launch);

// Where the help is installed for a window program in programFolder; for this one.
std::string HelpFolderBeside(const std::string& programFolder);
std::string InstalledHelpFolder();

} // namespace quarnel::ui
