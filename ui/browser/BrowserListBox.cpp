// SPDX-License-Identifier: MIT
#include "ui/browser/BrowserListBox.h"

#include "ui/browser/BrowserLineDelegate.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace quarnel::ui {

BrowserListBox::BrowserListBox(int itemHeight, QWidget* parent)
    : QListView(parent), lines_(new BrowserLines(this)), itemHeight_(itemHeight),
      delegate_(new BrowserLineDelegate(this)) {
    setModel(lines_);
    delegate_->setLineHeight(itemHeight_);
    setItemDelegate(delegate_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void BrowserListBox::setItemHeight(int height) {
    itemHeight_ = height;
    delegate_->setLineHeight(height);
    doItemsLayout();
}

void BrowserListBox::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        doItemsLayout();
    }
}

void BrowserListBox::keyPressEvent(QKeyEvent* event) {
    const int pageRows = viewport()->height() / std::max(sizeHintForRow(0), 1);
    if (const auto move = keyboard_.moveFor(*event, *model(), selectedRow(), pageRows)) {
        userSelected(move->row, move->announce);
        return;
    }
    // Qt's own answers to the other keys (its keyboard search, Ctrl+Space, Space) would change
    // the selection unreported.
    event->ignore();
}

void BrowserListBox::inputMethodEvent(QInputMethodEvent* event) {
    // Composed text types ahead as typed keys do.
    if (!event->commitString().isEmpty()) {
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, event->commitString());
        keyPressEvent(&typed);
    }
    event->accept();
}

void BrowserListBox::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        pointAt(event->position().toPoint());
    }
}

void BrowserListBox::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        pointAt(event->position().toPoint());
    }
}

int BrowserListBox::selectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void BrowserListBox::select(int row) {
    if (row < 0) {
        return;
    }
    const QModelIndex line = lines_->index(row);
    selectionModel()->setCurrentIndex(line, QItemSelectionModel::ClearAndSelect);
    scrollTo(line);
}

void BrowserListBox::setCurrentRow(int row) {
    if (row < 0) {
        selectionModel()->clear();
        return;
    }
    select(row);
}

void BrowserListBox::setLines(std::vector<BrowserLine> fixed, const QByteArray& folder, int indent,
                              int icon) {
    lines_->setLines(std::move(fixed), folder, indent, icon);
}

void BrowserListBox::addEntries(std::vector<quarnel::ui::FolderEntry>&& batch) {
    const int selected = selectedRow();
    const QByteArray selectedBytes = selected < 0 ? QByteArray() : line(selected).bytes;
    lines_->addEntries(std::move(batch));
    if (selected >= 0) {
        select(lines_->rowOf(selectedBytes));
    }
}

void BrowserListBox::userSelected(int row, bool) {
    select(row);
}

void BrowserListBox::pointAt(const QPoint& point) {
    // A press never takes the selection away, outside the lines or with Ctrl held.
    const QModelIndex line = indexAt(point);
    if (line.isValid()) {
        userSelected(line.row(), false);
    }
}

} // namespace quarnel::ui
