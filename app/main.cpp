// SPDX-License-Identifier: MIT
// Quarnel: converts a BMP file into a JPEG file from the command line, or opens the main window.
// This program holds the conversion alone and starts like a C program; the window side is a
// program of its own that replaces this one.
#include "app/CommandLine.h"
#include "app/LastChance.h"
#include "app/RunMode.h"
#include "app/Usage.h"
#include "app/WindowProgram.h"
#include "imaging/Conversion.h"
#include "platform/Settings.h"

namespace {

int ConvertFromCommandLine(const quarnel::Parameters& parameters) {
    // What creating the main window leaves behind, even without a window.
    quarnel::platform::CreateSettingsKey();
    quarnel::ConvertBmpToJpeg(quarnel::ParamStr(parameters, 1), quarnel::ParamStr(parameters, 2));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const quarnel::Parameters parameters = quarnel::ParametersFromArgv(argc, argv);
        switch (quarnel::ChooseRunMode(parameters)) {
        case quarnel::RunMode::CommandLine:
            return ConvertFromCommandLine(parameters);
        case quarnel::RunMode::Usage:
            quarnel::PrintUsage();
            return 0;
        case quarnel::RunMode::Version:
            quarnel::PrintVersion();
            return 0;
        case quarnel::RunMode::Interactive:
            break;
        }
        quarnel::ReplaceWithWindowProgram(argv);
    } catch (...) {
        const std::string text = quarnel::ReportLastChance();
        if (quarnel::LastChanceBoxWanted()) {
            quarnel::ShowFailureBoxInWindowProgram(text);
        }
        return 1;
    }
}
