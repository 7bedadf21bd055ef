// SPDX-License-Identifier: MIT
#include "ui/Interactive.h"

#include "platform/HelpManager.h"
#include "ui/Picture.h"
#include "ui/Propos.h"
#include "ui/Startup.h"
#include "ui/dialogs/FailureHandler.h"

namespace quarnel::ui {

int RunInteractive(int argc, char** argv) {
    TApplication application(argc, argv);
    StartApplication();

    // The main window first, so that it is the application's main form; then the splash.
    platform::HelpManager& help = platform::HelpManager::Instance();
    TForm_Picture form(nullptr, help);
    auto* splash = new TForm_Propos(&form);
    splash->SplashMode = true;
    splash->exec();

    form.show();
    const int exitCode = QApplication::exec();
    help.HelpCommand(platform::HELP_QUIT, 0, 0);
    return exitCode;
}

} // namespace quarnel::ui
