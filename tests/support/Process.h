// SPDX-License-Identifier: MIT
// Runs programs as child processes, the way a user's shell would: the built programs and the
// reference tools (cjpeg, djpeg) alike. A name without a slash is looked for in PATH.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quarnel::test {

struct ProgramRun {
    int ExitCode = -1; // -1 when the program did not exit normally
    std::string Output;
    std::string Errors;
};

struct ProgramSetting {
    std::string Folder; // the current folder of the child
    // Variables to set (a value) or remove (nullopt); the rest is inherited.
    std::map<std::string, std::optional<std::string>> Environment;
    // The largest file the child may write, as on a full disk: a write past it fails.
    std::optional<std::uint64_t> FileSizeLimit = std::nullopt;
    // Standard error is a terminal, as in a shell; what the child writes there is still captured.
    bool ErrorsOnTerminal = false;
};

// Runs the program to its end, with what it wrote.
ProgramRun RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                      const ProgramSetting& setting = {});

// Starts the program with its output thrown away, for a test that watches it run; the test waits
// for it (waitpid).
pid_t StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const ProgramSetting& setting = {});

} // namespace quarnel::test
