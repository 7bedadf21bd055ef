// SPDX-License-Identifier: MIT
#include "ui/controls/browser/FileListBox.h"

#include "ui/controls/FileNames.h"
#include "ui/controls/browser/FolderReading.h"

#include <QApplication>

namespace {

constexpr int nameRole = Qt::UserRole;

} // namespace

TFileListBox::TFileListBox(QWidget* parent)
    : BrowserListBox(13, parent), directory_(CurrentFolder()) {}

void TFileListBox::setMask(const QString& mask) {
    if (mask == mask_) {
        return;
    }
    mask_ = mask;
    if (filled_) {
        read();
    }
}

void TFileListBox::setDirectory(const QByteArray& folder) {
    if (folder == directory_) {
        return;
    }
    directory_ = folder;
    if (filled_) {
        read();
    }
}

QByteArray TFileListBox::FileName() const {
    const int row = selectedRow();
    return row < 0 ? QByteArray() : JoinPath(directory_, item(row)->data(nameRole).toByteArray());
}

void TFileListBox::showEvent(QShowEvent* event) {
    if (!filled_) {
        filled_ = true;
        read();
    }
    BrowserListBox::showEvent(event);
}

void TFileListBox::userSelected(int row, bool announce) {
    const bool changed = row != selectedRow();
    select(row);
    if (changed || announce) {
        emit Click();
    }
}

void TFileListBox::read() {
    bool waiting = false;
    const QByteArrayList names = readMatchingFiles(directory_, mask_, [&waiting] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waiting = true;
    });
    clear();
    for (const QByteArray& name : names) {
        auto* line = new QListWidgetItem(DisplayText(name), this);
        line->setData(nameRole, name);
    }
    if (waiting) {
        QApplication::restoreOverrideCursor();
    }
}
