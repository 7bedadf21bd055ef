// SPDX-License-Identifier: MIT
// Saving a file so that nothing the user had is lost: the new content goes to a new file in the
// same folder, which then takes the old one's place in one step.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <sys/stat.h>

namespace quarnel {

class TFileReplacement {
public:
    // Opens the file for writing without changing it, or creates it empty where it did not exist,
    // so that a name that cannot be written fails (EFCreateError) before any work is done.
    explicit TFileReplacement(const std::string& fileName);
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // Puts the bytes in the file's place: a failure (EWriteError) leaves the old file as it was.
    // The new file keeps the old one's permissions (and owner where allowed); through a symbolic
    // link the link's target is replaced. Written in place instead where a new file cannot take
    // the old one's place: a pipe or device, a file with other hard links, a folder that refuses
    // new files.
    void Write(std::span<const std::uint8_t> bytes);

private:
    bool WriteBeside(std::span<const std::uint8_t> bytes);
    void WriteInPlace(std::span<const std::uint8_t> bytes);

    std::string fileName_; // as given, for messages
    int fd_ = -1;
    struct stat info_ {};
};

} // namespace quarnel
