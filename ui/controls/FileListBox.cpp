/*
 * Shows the matching files of one folder as single-selection, fixed-height lines. The list is
 * filled when it is first shown, and refilled whenever its folder or mask changes after that. The
 * keyboard helper turns a key into a target row, and pressing or dragging the left button picks
 * the row under the pointer. Each user move that changes the selection, or that the helper marks
 * as announced, emits Click. Reading goes through readMatchingFiles, whose callback sets a wait
 * cursor for long listings; read restores it afterwards.
 */
#include "ui/controls/FileListBox.h"

#include "ui/controls/BrowserLineDelegate.h"
#include "ui/controls/FolderReading.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>

TFileListBox::TFileListBox(QWidget* parent)
    : QListWidget(parent), directory_(QDir::currentPath()),
      delegate_(new BrowserLineDelegate(this)) {
    // The delegate gets the line height before it is installed; setItemHeight keeps the two in
    // step afterwards.
    delegate_->setLineHeight(itemHeight_);
    setItemDelegate(delegate_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TFileListBox::setMask(const QString& mask) {
    if (mask == mask_) {
        return;
    }
    mask_ = mask;
    // Before the first show only the mask is stored; showEvent then does the first read with it.
    if (filled_) {
        read();
    }
}

void TFileListBox::setItemHeight(int height) {
    itemHeight_ = height;
    delegate_->setLineHeight(height);
    // Lays the rows out again, because the delegate's row height has changed.
    doItemsLayout();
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
    // For example, folder "/usr" and entry "a.txt" give "/usr/a.txt", and at the root "/" they
    // give "/a.txt".
    return row < 0 ? QString() : joinPath(directory_, item(row)->text());
}

void TFileListBox::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        doItemsLayout();
    }
}

void TFileListBox::showEvent(QShowEvent* event) {
    if (!filled_) {
        filled_ = true;
        read();
    }
    QListWidget::showEvent(event);
}

void TFileListBox::keyPressEvent(QKeyEvent* event) {
    const int before = selectedRow();
    // std::max keeps the divisor at least 1 when row 0 has no usable height. For example, a
    // 260-pixel viewport with 13-pixel rows gives 20 rows per page.
    const int pageRows = viewport()->height() / std::max(sizeHintForRow(0), 1);
    const auto move = keyboard_.moveFor(*event, *model(), before, pageRows);
    // Keys the helper does not map fall back to QListWidget's own handling.
    if (!move) {
        QListWidget::keyPressEvent(event);
        return;
    }
    select(move->row);
    if (move->announce || move->row != before) {
        emit Click();
    }
}

void TFileListBox::mousePressEvent(QMouseEvent* event) {
    // The base press handler is not called, so focus is taken here and only selectAt changes the
    // selection.
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        selectAt(event->position().toPoint());
    }
}

void TFileListBox::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        selectAt(event->position().toPoint());
    }
}

int TFileListBox::selectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // With single selection the first selected index is the only one; -1 means nothing is
    // selected.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TFileListBox::select(int row) {
    if (row < 0) {
        return;
    }
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(row));
}

void TFileListBox::selectAt(const QPoint& point) {
    // A click never takes the selection away, outside the entries or with Ctrl held.
    const QModelIndex entry = indexAt(point);
    const int before = selectedRow();
    // Click is emitted only when the row actually changes, so dragging within one line emits it
    // once.
    if (entry.isValid() && entry.row() != before) {
        select(entry.row());
        emit Click();
    }
}

void TFileListBox::read() {
    // Records whether the callback pushed the wait cursor, so that it is popped exactly once, and
    // only then.
    bool waiting = false;
    const QStringList names = readMatchingFiles(directory_, mask_, [&waiting] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waiting = true;
    });
    // Clearing drops the selection, so after a read nothing is selected.
    clear();
    addItems(names);
    if (waiting) {
        QApplication::restoreOverrideCursor();
    }
}
