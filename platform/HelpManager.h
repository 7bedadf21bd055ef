// SPDX-License-Identifier: MIT
// The help engine: every request is recorded, then handed to a viewer that opens the help file
// with the desktop's default handler when it can be found.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quarnel::platform {

// The commands the program asks for, with their WinHelp numbers.
inline constexpr unsigned HELP_CONTEXT = 1;
inline constexpr unsigned HELP_QUIT = 2;
inline constexpr unsigned HELP_FINDER = 11;

struct HelpRequest {
    std::string File;
    unsigned Command = 0;
    std::uintptr_t Data = 0;
    std::uintptr_t Owner = 0; // the asking window, as an opaque id

    bool operator==(const HelpRequest&) const = default;
};

class HelpManager {
public:
    using Viewer = std::function<void(const HelpRequest&)>;

    // The program's own, shared by every window.
    static HelpManager& Instance();

    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(std::string file) { helpFile_ = std::move(file); }

    void WinHelp(std::uintptr_t owner, const std::string& file, unsigned command,
                 std::uintptr_t data);
    // WinHelp on the current help file.
    void HelpCommand(unsigned command, std::uintptr_t data, std::uintptr_t owner);

    void SetViewer(Viewer viewer) { viewer_ = std::move(viewer); }

private:
    std::string helpFile_;
    Viewer viewer_;
};

// Shows the help file found at the path.
using HelpLauncher = std::function<void(const std::string& path)>;

// Opens the file with the desktop's default handler, started without a shell and not waited for.
void OpenWithDefaultHandler(const std::string& path);

// Looks for the file beside the program, then in the current folder, and hands what it finds to
// launch for every command but HELP_QUIT, which has nothing to close since the desktop's handler
// runs on its own. The program's help manager starts with it, launching OpenWithDefaultHandler.
HelpManager::Viewer DesktopHelpViewer(HelpLauncher launch);

// A name without a folder is looked for in each folder in turn, exactly first and then without
// regard to case; a name with a folder is taken as it is. The path found, or empty.
std::string FindHelpFile(const std::string& name, const std::vector<std::string>& folders);

} // namespace quarnel::platform
