// SPDX-License-Identifier: MIT
// The window side of Quarnel, started by the program in its own place: the interactive mode, or
// the last-chance box of a failed command-line conversion.
#include "app/CommandLine.h"
#include "app/LastChance.h"
#include "app/WindowProgram.h"
#include "imaging/Exceptions.h"
#include "platform/Display.h"
#include "platform/ProgramInfo.h"
#include "ui/Interactive.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The program hands over its own path first; started some other way, this program is its own.
void TakeProgramPath(const char* first) {
    if (first != nullptr && std::string_view(first).find('/') != std::string_view::npos) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(first, error);
        if (!error) {
            quarnel::platform::SetProgramFilePath(path.string());
        }
    }
}

// Without a display Qt would abort, or wait for ever on a server that never answers. Platforms
// other than the desktop's (offscreen, vnc, …) are Qt's to judge.
void RequireDisplay() {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const std::string_view platform = chosen != nullptr ? chosen : "";
    const bool desktop =
        platform.empty() || platform.starts_with("xcb") || platform.starts_with("wayland");
    if (desktop && !quarnel::platform::DisplayReachable()) {
        throw quarnel::ENoDisplay(
            "No display to open the window on; to convert without a window: " +
            quarnel::platform::ProgramFileName() + " SOURCE.bmp DEST.jpg");
    }
}

} // namespace

int main(int argc, char** argv) {
    TakeProgramPath(argv[0]);
    try {
        const quarnel::Parameters parameters = quarnel::ParametersFromArgv(argc, argv);
        if (quarnel::IsFailureBoxRequest(parameters)) {
            quarnel::ui::ShowFailureBox(quarnel::kLastChanceTitle, parameters[1].c_str());
            return 1;
        }
        RequireDisplay();
        return quarnel::ui::RunInteractive(argc, argv);
    } catch (...) {
        const std::string text = quarnel::ReportLastChance();
        if (quarnel::LastChanceBoxWanted()) {
            quarnel::ui::ShowFailureBox(quarnel::kLastChanceTitle, text.c_str());
        }
        return 1;
    }
}
