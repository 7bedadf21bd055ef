// SPDX-License-Identifier: MIT
#include "ui/browser/BrowserLines.h"

#include "ui/browser/BrowserLineDelegate.h"
#include "ui/files/FileNames.h"

namespace quarnel::ui {

void BrowserLines::setLines(std::vector<BrowserLine> fixed, const QByteArray& folder, int indent,
                            int icon) {
    beginResetModel();
    fixed_ = std::move(fixed);
    entries_.clear();
    folder_ = folder;
    indent_ = indent;
    icon_ = icon;
    endResetModel();
}

void BrowserLines::addEntries(std::vector<quarnel::ui::FolderEntry>&& batch) {
    beginResetModel();
    quarnel::ui::MergeEntries(entries_, std::move(batch));
    endResetModel();
}

BrowserLine BrowserLines::line(int row) const {
    const auto fixed = static_cast<int>(fixed_.size());
    if (row < fixed) {
        return fixed_[static_cast<std::size_t>(row)];
    }
    const quarnel::ui::FolderEntry& entry = entries_[static_cast<std::size_t>(row - fixed)];
    return {entry.shown, folder_.isEmpty() ? entry.name : JoinPath(folder_, entry.name), indent_,
            icon_};
}

int BrowserLines::rowOf(const QByteArray& bytes) const {
    for (std::size_t i = 0; i < fixed_.size(); ++i) {
        if (fixed_[i].bytes == bytes) {
            return static_cast<int>(i);
        }
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if ((folder_.isEmpty() ? entries_[i].name : JoinPath(folder_, entries_[i].name)) == bytes) {
            return static_cast<int>(fixed_.size() + i);
        }
    }
    return -1;
}

int BrowserLines::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(fixed_.size() + entries_.size());
}

QVariant BrowserLines::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const auto fixed = static_cast<int>(fixed_.size());
    const int row = index.row();
    const int indent = row < fixed ? fixed_[static_cast<std::size_t>(row)].indent : indent_;
    switch (role) {
    case Qt::DisplayRole:
        return row < fixed ? fixed_[static_cast<std::size_t>(row)].text
                           : entries_[static_cast<std::size_t>(row - fixed)].shown;
    case BytesRole:
        return line(row).bytes;
    case BrowserLineDelegate::IndentRole:
        return indent < 0 ? QVariant() : QVariant(indent);
    case BrowserLineDelegate::IconRole:
        return indent < 0 ? QVariant() : QVariant(line(row).icon);
    default:
        return {};
    }
}

} // namespace quarnel::ui
