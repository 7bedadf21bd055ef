#include "platform/ProgramInfo.h"

#include <filesystem>
#include <system_error>

namespace quarnel::platform {

std::string ProgramFilePath() {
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
