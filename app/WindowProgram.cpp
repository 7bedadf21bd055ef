// SPDX-License-Identifier: MIT
#include "app/WindowProgram.h"

#include "imaging/Exceptions.h"
#include "platform/ProgramInfo.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace quarnel {

namespace {

constexpr const char* kFailureBoxOption = "--last-chance-box";

// Beside the program's libraries, in the build tree as once installed.
std::string WindowProgramPath() {
    return platform::ProgramFolder() + "/" QUARNEL_LIBDIR_FROM_BINDIR "/quarnel-window";
}

// Returns only when the window program cannot be started: the system's error code.
int Replace(std::vector<char*> argv) {
    const std::string path = WindowProgramPath();
    std::string self = platform::ProgramFilePath();
    argv[0] = self.data();
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    return errno;
}

} // namespace

void ReplaceWithWindowProgram(char** argv) {
    std::vector<char*> items;
    for (char** item = argv; *item != nullptr; ++item) {
        items.push_back(*item);
    }
    throw OSError(Replace(std::move(items)), WindowProgramPath());
}

void ShowFailureBoxInWindowProgram(const std::string& text) {
    std::string option = kFailureBoxOption;
    std::string copy = text;
    // The report is on standard error already: without the window program, it is all there is.
    Replace({nullptr, option.data(), copy.data()});
}

bool IsFailureBoxRequest(const Parameters& parameters) {
    return parameters.size() == 2 && parameters[0] == kFailureBoxOption;
}

} // namespace quarnel
