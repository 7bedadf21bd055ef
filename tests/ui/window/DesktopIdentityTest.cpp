// SPDX-License-Identifier: MIT
// What the desktop knows the program by: the application's icon on every window, and a desktop
// entry that names the running application, so that a dock matches its windows to the entry.
#include "ui/Picture.h"
#include "ui/Propos.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMap>

#include <algorithm>
#include <gtest/gtest.h>

using namespace quarnel::ui;

namespace {

QMap<QString, QString> DesktopEntryKeys(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    QMap<QString, QString> keys;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0) {
            keys.insert(QString::fromUtf8(line.left(equals)),
                        QString::fromUtf8(line.mid(equals + 1)));
        }
    }
    return keys;
}

// The sizes a desktop shows a window's icon at, and no more: every size is decoded and sent to
// the display for every window. Larger ones come from the installed theme icons.
TEST(DesktopIdentity, TheWindowIconComesInTheSizesDesktopsShowIt) {
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}}));
}

TEST(DesktopIdentity, EveryWindowShowsTheApplicationIcon) {
    const TForm_Picture form;
    const TForm_Propos box;
    for (const QWidget* window :
         {static_cast<const QWidget*>(&form), static_cast<const QWidget*>(&box)}) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(window->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }
}

TEST(DesktopIdentity, TheDesktopEntryNamesTheRunningApplication) {
    const QString entry = QStringLiteral(QUARNEL_DESKTOP_ENTRY);
    const QMap<QString, QString> keys = DesktopEntryKeys(entry);
    const QString desktopFileName = QGuiApplication::desktopFileName();
    EXPECT_EQ(QFileInfo(entry).fileName().toStdString(),
              (desktopFileName + ".desktop").toStdString());
    EXPECT_EQ(keys.value(QStringLiteral("Icon")).toStdString(), desktopFileName.toStdString());
    // Qt's X11 windows carry the application's name as the class of their WM_CLASS.
    EXPECT_EQ(keys.value(QStringLiteral("StartupWMClass")).toStdString(),
              QGuiApplication::applicationName().toStdString());
}

} // namespace
