#include "ui/Module.h"

#include "imaging/jpeg/JpegDefaults.h"
#include "imaging/picture/FileFormats.h"
#include "ui/Picture.h"
#include "ui/Propos.h"

#include <QApplication>
#include <QScreen>

extern "C" int QuarnelRunInteractive(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarnel"));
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
    return QApplication::exec();
}
