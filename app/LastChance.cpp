#include "app/LastChance.h"

#include "app/FailureReport.h"
#include "app/UiModule.h"
#include "platform/Display.h"
#include "platform/ProgramInfo.h"

#include <cstdio>

namespace quarnel {

int ReportLastChance() {
    const std::string text = FormatFailureReport(CurrentFailure(), platform::ProgramFileName());
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (platform::DisplayReachable()) {
        ShowFailureBox("Application Error", text);
    }
    return 1;
}

} // namespace quarnel
