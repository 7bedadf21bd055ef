// SPDX-License-Identifier: MIT
#include "app/LastChance.h"

#include "app/FailureReport.h"
#include "platform/Display.h"
#include "platform/ProgramInfo.h"

#include <cstdio>
#include <unistd.h>

namespace quarnel {

bool LastChanceBoxWanted() {
    return ::isatty(STDIN_FILENO) == 0 && ::isatty(STDERR_FILENO) == 0 &&
           platform::DisplayReachable();
}

std::string ReportLastChance() {
    const Failure failure = CurrentFailure();
    std::string text = FormatFailureReport(failure, platform::ProgramFileName());
    const std::string location = CodeLocation(failure.Address);
    std::fprintf(stderr, "%s\n", text.c_str());
    if (!location.empty()) {
        std::fprintf(stderr, "at %s\n", location.c_str());
    }
    std::fflush(stderr);
    return text;
}

} // namespace quarnel
