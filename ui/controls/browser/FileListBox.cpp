// SPDX-License-Identifier: MIT
#include "ui/controls/browser/FileListBox.h"

#include "ui/files/FileNames.h"
#include "ui/files/FolderListing.h"

#include <QApplication>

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
    // Joins with the entry's stored name bytes, not with its shown text.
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
    // The comparison is made before select, which would otherwise make both rows equal.
    const bool changed = row != selectedRow();
    select(row);
    if (changed || announce) {
        emit Click();
    }
}

TFileListBox::~TFileListBox() {
    // Restores a wait cursor that is still set when the list goes away in the middle of a reading.
    ended();
}

void TFileListBox::read() {
    // Restores any wait cursor and empties the entries, the current row and the lines before a new
    // reading starts.
    ended();
    entries_.clear();
    setCurrentRow(-1);
    setLines({});
    quarnel::ui::ListingFilter filter;
    filter.files = quarnel::ui::NamePatterns(mask_);
    // A mask with no usable pattern stops any reading under way and leaves the list empty.
    if (filter.files.empty()) {
        fill_.stop();
        return;
    }
    fill_.start(directory_, std::move(filter));
}

void TFileListBox::arrived(std::vector<quarnel::ui::FolderEntry>&& batch) {
    // Each batch is merged into the entries, then every line is rebuilt, so the model resets once
    // per batch.
    quarnel::ui::MergeEntries(entries_, std::move(batch));
    std::vector<BrowserLine> lines;
    lines.reserve(entries_.size());
    for (const quarnel::ui::FolderEntry& entry : entries_) {
        lines.push_back({entry.shown, entry.name});
    }
    setLines(std::move(lines));
    // The wait cursor is pushed once per reading, as soon as more than 100 entries are listed;
    // waiting_ keeps it from being pushed twice, and ended pops it.
    if (entries_.size() > 100 && !waiting_) {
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
