// SPDX-License-Identifier: MIT
// Draws one line of the folder or file list: optionally an icon at the line's indent, then the
// text from the line's top, in lines of a fixed height (or the font's, if that is taller).
#pragma once

#include <QStyledItemDelegate>

namespace quarnel::ui {

class BrowserLineDelegate : public QStyledItemDelegate {
public:
    // Item data the folder list sets on its lines; the file list's lines carry neither.
    static constexpr int IndentRole = Qt::UserRole + 1;
    static constexpr int IconRole = Qt::UserRole + 2; // a FolderIcon

    explicit BrowserLineDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

    void setLineHeight(int height) { lineHeight_ = height; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int lineHeight_ = 13;
};

} // namespace quarnel::ui
