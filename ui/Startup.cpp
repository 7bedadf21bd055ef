// SPDX-License-Identifier: MIT
#include "ui/Startup.h"

#include "imaging/jpeg/JpegDefaults.h"
#include "pictures/picture/FileFormats.h"
#include "platform/HelpManager.h"
#include "quarnel/Version.h"
#include "ui/HtmlHelp.h"
#include "ui/window/Artwork.h"

#include <QApplication>
#include <QScreen>

namespace quarnel::ui {

void NameApplication() {
    QApplication::setApplicationName(QStringLiteral("Quarnel"));
    QApplication::setOrganizationName(QStringLiteral("Tovask"));
    QApplication::setApplicationVersion(QString::fromLatin1(quarnel::kProgramVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tovask.quarnel"));
    QApplication::setWindowIcon(ApplicationIcon());
}

void StartApplication() {
    NameApplication();
    auto& help = quarnel::platform::HelpManager::Instance();
    help.SetHelpFile("QUARNEL.HLP");
    help.SetViewer(
        HtmlHelpViewer(InstalledHelpFolder(), quarnel::platform::OpenWithDefaultHandler));
    quarnel::SetJpegDefaultPixelFormat(QGuiApplication::primaryScreen()->depth());
    // The formats are registered when the list is first used: here, before any window can look.
    quarnel::TFileFormatsList::Instance();
}

} // namespace quarnel::ui
