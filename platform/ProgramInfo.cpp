// SPDX-License-Identifier: MIT
#include "platform/ProgramInfo.h"

#include <filesystem>
#include <system_error>

namespace quarnel::platform {

namespace {

std::string& StartedProgram() {
    static std::string path;
    return path;
}

} // namespace

void SetProgramFilePath(std::string path) {
    StartedProgram() = std::move(path);
}

std::string ProgramFilePath() {
    if (!StartedProgram().empty()) {
        return StartedProgram();
    }
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

std::string ProgramFileName() {
    return std::filesystem::path(ProgramFilePath()).filename().string();
}

std::string ProgramFolder() {
    return std::filesystem::path(ProgramFilePath()).parent_path().string();
}

} // namespace quarnel::platform
