// SPDX-License-Identifier: MIT
#include "platform/Settings.h"

#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnel::platform {

namespace {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

std::filesystem::path ConfigFolder() {
    // The base directory rules ignore a relative XDG_CONFIG_HOME.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
        return config;
    }
    return HomeFolder() / ".config";
}

} // namespace

std::filesystem::path SettingsFilePath() {
    return ConfigFolder() / "Tovask" / "Quarnel.conf";
}

namespace {

// No O_TRUNC: an existing file keeps its content. O_NONBLOCK: a FIFO in its place cannot hang the
// program.
bool OpenOrCreate(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

} // namespace

void CreateSettingsKey() {
    const std::filesystem::path file = SettingsFilePath();
    // The folders exist after the first run: one call then.
    if (OpenOrCreate(file)) {
        return;
    }
    // Missing folders are made private to the user, as the base directory rules ask.
    std::filesystem::path folder;
    for (const std::filesystem::path& part : file.parent_path()) {
        folder /= part;
        mkdir(folder.c_str(), 0700);
    }
    OpenOrCreate(file);
}

} // namespace quarnel::platform
