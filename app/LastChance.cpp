// SPDX-License-Identifier: MIT
#include "app/LastChance.h"

#include "app/FailureReport.h"
#include "platform/ProgramInfo.h"

#include <cstdio>

namespace quarnel {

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
