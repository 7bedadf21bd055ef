// SPDX-License-Identifier: MIT
#include "ui/controls/browser/DirectoryListBox.h"

#include "ui/controls/FileNames.h"
#include "ui/controls/browser/BrowserIcons.h"
#include "ui/controls/browser/BrowserLineDelegate.h"
#include "ui/controls/browser/DriveComboBox.h"
#include "ui/controls/browser/FileListBox.h"
#include "ui/controls/browser/FolderReading.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <unistd.h>

namespace {

constexpr int pathRole = Qt::UserRole;

// Changes the process's working directory, which the folder list keeps as its own folder.
bool SetCurrentFolder(const QByteArray& folder) {
    return ::chdir(folder.constData()) == 0;
}

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : BrowserListBox(16, parent), directory_(CurrentFolder()) {}

void TDirectoryListBox::Loaded() {
    fileList_ = window()->findChild<TFileListBox*>(fileListName_);
}

void TDirectoryListBox::setDirectory(const QByteArray& folder) {
    if (folder == directory_) {
        return;
    }
    // When the folder cannot be entered, the old folder stays current and its lines are rebuilt.
    if (!SetCurrentFolder(folder)) {
        rebuild();
        return;
    }
    takeCurrentFolder();
}

void TDirectoryListBox::changeVolume(const QByteArray& lastFolder, const QByteArray& root) {
    // Tries the folder last used on the volume first, then the volume's root; only when both fail
    // does the list stay where it was.
    if (!SetCurrentFolder(lastFolder) && !SetCurrentFolder(root)) {
        rebuild();
        return;
    }
    takeCurrentFolder();
}

void TDirectoryListBox::takeCurrentFolder() {
    // Takes the folder back through CurrentFolder rather than keeping the path it was asked for.
    directory_ = CurrentFolder();
    // The drive box is told first, then the lines are rebuilt, then the file list follows the same
    // folder.
    if (driveBox_ != nullptr) {
        driveBox_->followFolder(directory_);
    }
    rebuild();
    if (fileList_ != nullptr) {
        fileList_->setDirectory(directory_);
    }
}

void TDirectoryListBox::showEvent(QShowEvent* event) {
    if (!filled_) {
        rebuild();
    }
    BrowserListBox::showEvent(event);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // With nothing selected the row is -1, and enterLine ignores it.
        enterLine(selectedRow());
        return;
    }
    BrowserListBox::keyPressEvent(event);
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex line = indexAt(event->position().toPoint());
    if (line.isValid()) {
        enterLine(line.row());
    }
}

void TDirectoryListBox::enterLine(int row) {
    if (row >= 0) {
        setDirectory(item(row)->data(pathRole).toByteArray());
    }
}

void TDirectoryListBox::rebuild() {
    filled_ = true;
    clear();
    // For example, "/usr/lib" gives the lines "/" (indent 2), "usr" (path "/usr", indent 6) and
    // "lib" (path "/usr/lib", indent 10, the current icon). Its subfolders get indent 4*2+6 = 14,
    // and row 2 is selected.
    QByteArrayList folders = directory_.split('/');
    // Drops the empty parts left by the leading slash and by any trailing or doubled slash.
    folders.removeAll(QByteArray());
    const auto pathIcon = [&](qsizetype line) {
        return static_cast<int>(line == folders.size() ? FolderIcon::Current : FolderIcon::Open);
    };
    addLine("/", "/", 2, pathIcon(0));
    QByteArray path;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        path += '/' + folders[i];
        addLine(folders[i], path, 4 * static_cast<int>(i + 1) + 2, pathIcon(i + 1));
    }
    const int subfolderIndent = 4 * static_cast<int>(directory_.count('/')) + 6;
    for (const QByteArray& name : readSubfolders(directory_)) {
        addLine(name, JoinPath(directory_, name), subfolderIndent,
                static_cast<int>(FolderIcon::Closed));
    }
    // Selects the current folder's line, the last of the path lines, whose index equals the number
    // of path parts.
    select(static_cast<int>(folders.size()));
}

void TDirectoryListBox::addLine(const QByteArray& name, const QByteArray& path, int indent,
                                int icon) {
    // The line shows the text form of the name, while pathRole keeps the raw path bytes that
    // enterLine hands to setDirectory.
    auto* line = new QListWidgetItem(DisplayText(name), this);
    line->setData(pathRole, path);
    line->setData(BrowserLineDelegate::IndentRole, indent);
    line->setData(BrowserLineDelegate::IconRole, icon);
}
