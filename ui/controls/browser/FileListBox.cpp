#include "ui/controls/browser/FileListBox.h"

#include "ui/controls/browser/FolderReading.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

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

void TFileListBox::keyPressEvent(QKeyEvent* event) {
    const int before = selectedRow();
    const auto move = keyboardMove(*event);
    if (!move) {
        BrowserListBox::keyPressEvent(event);
        return;
    }
    select(move->row);
    if (move->announce || move->row != before) {
        emit Click();
    }
}

void TFileListBox::pointedAt(int row) {
    // Only a change of the selection is reported.
    if (row != selectedRow()) {
        select(row);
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
