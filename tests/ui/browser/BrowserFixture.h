// SPDX-License-Identifier: MIT
// Folder trees for the browser's tests, and the four browsing controls linked as in the window.
#pragma once

#include "tests/support/KeptCurrentFolder.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ManualClock.h"
#include "tests/ui/QtPrinting.h"
#include "ui/browser/DirectoryListBox.h"
#include "ui/browser/DriveComboBox.h"
#include "ui/browser/FileListBox.h"
#include "ui/browser/FilterComboBox.h"
#include "ui/files/FileNames.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <ostream>

using namespace quarnel::ui;

namespace quarnel::test {

// A fresh folder to build trees in; the process's current folder is restored afterwards. A list
// given the clock sees time stand still for its type-ahead unless the test moves the clock on.
class BrowserTest : public ::testing::Test {
protected:
    // The pause in typing that starts a new prefix.
    static constexpr std::chrono::milliseconds kPrefixPause{500};

    BrowserTest();

    // The folder's canonical path, or a path inside it, as bytes.
    QByteArray path(const QByteArray& relative = {}) const;
    void makeFolders(std::initializer_list<const char*> relatives) const;
    void makeFiles(std::initializer_list<const char*> relatives) const;
    void enter(const QByteArray& folder) const;

    static QStringList texts(const BrowserListBox& list);
    static int selectedRow(const BrowserListBox& list);

    ManualClock clock;

private:
    KeptCurrentFolder currentFolder_;
    TempDir temp_;
    std::filesystem::path root_;
};

// The drive box, folder list, file list ("*.bmp") and filter box of the main window, created
// in the process's current folder with every setting applied, then linked in declaration order.
struct BrowserForm {
    explicit BrowserForm(const QString& filter = QStringLiteral("Ficheiros BMP (*.bmp)|*.bmp"));

    QWidget window;
    TDriveComboBox* drives;
    TDirectoryListBox* folders;
    TFileListBox* files;
    TFilterComboBox* filter;
};

} // namespace quarnel::test
