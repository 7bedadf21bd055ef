// SPDX-License-Identifier: MIT
#include "app/RunMode.h"

namespace quarnel {

RunMode ChooseRunMode(const Parameters& parameters) {
    if (parameters.size() == 2) {
        return RunMode::CommandLine;
    }
    if (parameters.size() == 1 && (parameters[0] == "--help" || parameters[0] == "-h")) {
        return RunMode::Usage;
    }
    if (parameters.size() == 1 && parameters[0] == "--version") {
        return RunMode::Version;
    }
    return RunMode::Interactive;
}

} // namespace quarnel
