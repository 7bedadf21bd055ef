#include "ui/controls/browser/FileListBox.h"

#include "ui/controls/browser/FolderReading.h"

#include <QApplication>
#include <QDir>

TFileListBox::TFileListBox(QWidget* parent)
    : BrowserListBox(13, parent), directory_(QDir::currentPath()) {}

void TFileListBox::setMask(const QString& mask) {
    if (mask == mask_) {
        return;
    }
    mask_ = mask;
    if (filled_) {
        read();
    }
}

void TFileListBox::setDirectory(const QString& folder) {
    if (folder == directory_) {
        return;
    }
    directory_ = folder;
    if (filled_) {
        read();
    }
}

QString TFileListBox::FileName() const {
    const int row = selectedRow();
    return row < 0 ? QString() : joinPath(directory_, item(row)->text());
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
    const QStringList names = readMatchingFiles(directory_, mask_, [&waiting] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waiting = true;
    });
    clear();
    addItems(names);
    if (waiting) {
        QApplication::restoreOverrideCursor();
    }
}
