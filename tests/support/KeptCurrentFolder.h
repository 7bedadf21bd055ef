// SPDX-License-Identifier: MIT
// The process's current folder, put back as it was when the test ends: the window's controls and
// dialogs start in it, so tests move it to their own folders.
#pragma once

#include <filesystem>
#include <system_error>

namespace quarnel::test {

class KeptCurrentFolder {
public:
    KeptCurrentFolder() : saved_(std::filesystem::current_path()) {}
    ~KeptCurrentFolder() {
        std::error_code ignored;
        std::filesystem::current_path(saved_, ignored);
    }
    KeptCurrentFolder(const KeptCurrentFolder&) = delete;
    KeptCurrentFolder& operator=(const KeptCurrentFolder&) = delete;

private:
    std::filesystem::path saved_;
};

} // namespace quarnel::test
