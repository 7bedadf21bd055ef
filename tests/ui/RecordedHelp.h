// SPDX-License-Identifier: MIT
// A help manager for a window under test: it keeps what it is asked instead of opening anything,
// with the help file that start-up sets.
#pragma once

#include "platform/HelpManager.h"

#include <vector>

namespace quarnel::test {

struct RecordedHelp {
    RecordedHelp() {
        manager.SetHelpFile("QUARNEL.HLP");
        manager.SetViewer(
            [this](const platform::HelpRequest& request) { requests.push_back(request); });
    }
    RecordedHelp(const RecordedHelp&) = delete;
    RecordedHelp& operator=(const RecordedHelp&) = delete;

    platform::HelpManager manager;
    std::vector<platform::HelpRequest> requests;
};

} // namespace quarnel::test
