// SPDX-License-Identifier: MIT
#include "ui/browser/DirectoryListBox.h"

#include "ui/browser/BrowserIcons.h"
#include "ui/browser/BrowserLineDelegate.h"
#include "ui/files/FileNames.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cerrno>
#include <unistd.h>

namespace quarnel::ui {

namespace {

bool SetCurrentFolder(const QByteArray& folder) {
    return ::chdir(folder.constData()) == 0;
}

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : BrowserListBox(16, parent), directory_(CurrentFolder()),
      fill_(
          [this](std::vector<quarnel::ui::FolderEntry>&& batch) {
              subfoldersArrived(std::move(batch));
          },
          [this](int error) {
              if (error != 0) {
                  emit unreadable(directory_, error);
              }
          }) {}

void TDirectoryListBox::setDirectory(const QByteArray& folder) {
    if (folder == directory_) {
        return;
    }
    if (!SetCurrentFolder(folder)) {
        const int error = errno;
        rebuild();
        emit unreadable(folder, error);
        return;
    }
    takeCurrentFolder();
}

void TDirectoryListBox::changeVolume(const QByteArray& lastFolder, const QByteArray& root) {
    if (!SetCurrentFolder(lastFolder) && !SetCurrentFolder(root)) {
        rebuild();
        return;
    }
    takeCurrentFolder();
}

void TDirectoryListBox::takeCurrentFolder() {
    directory_ = CurrentFolder();
    rebuild();
    emit folderChanged(directory_);
}

void TDirectoryListBox::showEvent(QShowEvent* event) {
    if (!filled_) {
        rebuild();
    }
    BrowserListBox::showEvent(event);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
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
        setDirectory(line(row).bytes);
    }
}

void TDirectoryListBox::rebuild() {
    filled_ = true;
    QByteArrayList folders = directory_.split('/');
    folders.removeAll(QByteArray());
    const auto pathIcon = [&](qsizetype line) {
        return static_cast<int>(line == folders.size() ? FolderIcon::Current : FolderIcon::Open);
    };
    std::vector<BrowserLine> pathLines;
    pathLines.push_back({QStringLiteral("/"), "/", 2, pathIcon(0)});
    QByteArray path;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        path += '/' + folders[i];
        pathLines.push_back(
            {DisplayText(folders[i]), path, 4 * static_cast<int>(i + 1) + 2, pathIcon(i + 1)});
    }
    setCurrentRow(-1);
    setLines(std::move(pathLines), directory_, 4 * static_cast<int>(directory_.count('/')) + 6,
             static_cast<int>(FolderIcon::Closed));
    select(static_cast<int>(folders.size()));
    quarnel::ui::ListingFilter filter;
    filter.folders = true;
    fill_.start(directory_, std::move(filter));
}

void TDirectoryListBox::subfoldersArrived(std::vector<quarnel::ui::FolderEntry>&& batch) {
    addEntries(std::move(batch));
}

} // namespace quarnel::ui
