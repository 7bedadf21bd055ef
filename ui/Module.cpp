#include "ui/Module.h"

#include "imaging/jpeg/JpegDefaults.h"
#include "imaging/picture/FileFormats.h"
#include "platform/HelpManager.h"
#include "ui/Picture.h"
#include "ui/Propos.h"
#include "ui/controls/FailureHandler.h"

#include <QApplication>
#include <QScreen>

extern "C" int QuarnelRunInteractive(int argc, char** argv) {
    TApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarnel"));
    QApplication::setOrganizationName(QStringLiteral("Tovask"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    // This module links its own copy of the picture pipeline: its registry and defaults are set
    // here as the program sets its own.
    quarnel::RegisterPictureFormats();
    quarnel::SetJpegDefaultPixelFormat(QGuiApplication::primaryScreen()->depth());

    // The main window first, so that it is the application's main form; then the splash.
    TForm_Picture form;
    auto* splash = new TForm_Propos(&form);
    splash->SplashMode = true;
    splash->exec();

    form.show();
    const int exitCode = QApplication::exec();
    quarnel::platform::HelpManager::Instance().HelpCommand(quarnel::platform::HELP_QUIT, 0, 0);
    return exitCode;
}
