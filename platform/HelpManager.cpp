// SPDX-License-Identifier: MIT
#include "platform/HelpManager.h"

#include "platform/ProgramInfo.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>

extern char** environ;

namespace quarnel::platform {

namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string FindInFolder(const std::string& name, const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_regular_file(folder / name, error)) {
        return (folder / name).string();
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (SameNameIgnoringCase(entry.path().filename().string(), name) &&
            entry.is_regular_file(error)) {
            return entry.path().string();
        }
    }
    return {};
}

} // namespace

// A detached thread reaps the handler.
void OpenWithDefaultHandler(const std::string& path) {
    std::string program = "xdg-open";
    std::string argument = path;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv, environ) == 0) {
        std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    }
}

HelpManager& HelpManager::Instance() {
    static HelpManager manager = [] {
        HelpManager m;
        m.SetViewer(DesktopHelpViewer(OpenWithDefaultHandler));
        return m;
    }();
    return manager;
}

void HelpManager::WinHelp(std::uintptr_t owner, const std::string& file, unsigned command,
                          std::uintptr_t data) {
    if (viewer_) {
        viewer_({file, command, data, owner});
    }
}

void HelpManager::HelpCommand(unsigned command, std::uintptr_t data, std::uintptr_t owner) {
    WinHelp(owner, helpFile_, command, data);
}

std::string FindHelpFile(const std::string& name, const std::vector<std::string>& folders) {
    if (name.empty()) {
        return {};
    }
    if (name.find('/') != std::string::npos) {
        std::error_code error;
        return std::filesystem::is_regular_file(name, error) ? name : std::string();
    }
    for (const std::string& folder : folders) {
        if (folder.empty()) {
            continue;
        }
        if (std::string found = FindInFolder(name, folder); !found.empty()) {
            return found;
        }
    }
    return {};
}

HelpManager::Viewer DesktopHelpViewer(HelpLauncher launch) {
    return [launch = std::move(launch)](const HelpRequest& request) {
        if (request.Command == HELP_QUIT) {
            return;
        }
        const std::string found = FindHelpFile(request.File, {ProgramFolder(), "."});
        if (!found.empty()) {
            launch(found);
        }
    };
}

} // namespace quarnel::platform
