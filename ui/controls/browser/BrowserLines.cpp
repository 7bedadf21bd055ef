// SPDX-License-Identifier: MIT
#include "ui/controls/browser/BrowserLines.h"

#include "ui/controls/browser/BrowserLineDelegate.h"

// Replaces every line in one model reset, so views rebuild once per filling rather than once per
// row.
void BrowserLines::setLines(std::vector<BrowserLine> lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int BrowserLines::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant BrowserLines::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const BrowserLine& shown = line(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return shown.text;
    case BytesRole:
        return shown.bytes;
    case BrowserLineDelegate::IndentRole:
        // A negative indent yields no indent and no icon, so such lines are drawn as plain text.
        return shown.indent < 0 ? QVariant() : QVariant(shown.indent);
    case BrowserLineDelegate::IconRole:
        return shown.indent < 0 ? QVariant() : QVariant(shown.icon);
    default:
        return {};
    }
}
