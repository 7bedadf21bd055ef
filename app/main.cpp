// Quarnel: converts a BMP file into a JPEG file from the command line, or opens the main window.
#include "app/CommandLine.h"
#include "app/LastChance.h"
#include "app/RunMode.h"
#include "app/UiModule.h"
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
        if (quarnel::ChooseRunMode(parameters) == quarnel::RunMode::CommandLine) {
            return ConvertFromCommandLine(parameters);
        }
        return quarnel::RunInteractive(argc, argv);
    } catch (...) {
        return quarnel::ReportLastChance();
    }
}
