// SPDX-License-Identifier: MIT
#include "ui/browser/FileListBox.h"

#include "ui/files/FileNames.h"
#include "ui/files/FolderListing.h"

#include <QApplication>

namespace quarnel::ui {

TFileListBox::TFileListBox(QWidget* parent)
    : BrowserListBox(13, parent), directory_(CurrentFolder()),
      fill_([this](std::vector<quarnel::ui::FolderEntry>&& batch) { arrived(std::move(batch)); },
            [this](int) { ended(); }) {}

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
    return row < 0 ? QByteArray() : JoinPath(directory_, line(row).bytes);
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

TFileListBox::~TFileListBox() {
    ended();
}

void TFileListBox::read() {
    ended();
    setCurrentRow(-1);
    setLines({});
    quarnel::ui::ListingFilter filter;
    filter.files = quarnel::ui::NamePatterns(mask_);
    if (filter.files.empty()) {
        fill_.stop();
        return;
    }
    fill_.start(directory_, std::move(filter));
}

void TFileListBox::arrived(std::vector<quarnel::ui::FolderEntry>&& batch) {
    addEntries(std::move(batch));
    if (count() > 100 && !waiting_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waiting_ = true;
    }
}

void TFileListBox::ended() {
    if (waiting_) {
        QApplication::restoreOverrideCursor();
        waiting_ = false;
    }
}

} // namespace quarnel::ui
