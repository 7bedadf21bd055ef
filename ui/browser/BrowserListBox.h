// SPDX-License-Identifier: MIT
// What the folder and file lists share: a single selection of fixed-height lines, moved only by
// the list keys, type-ahead and pressing or dragging the left mouse button.
#pragma once

#include "ui/browser/BrowserLines.h"
#include "ui/browser/ListKeyboard.h"

#include <QListView>

namespace quarnel::ui {

class BrowserLineDelegate;

class BrowserListBox : public QListView {
    Q_OBJECT
    Q_PROPERTY(int ItemHeight READ itemHeight WRITE setItemHeight)

public:
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height);

    int count() const { return lines_->rowCount(); }
    BrowserLine line(int row) const { return lines_->line(row); }
    QRect lineRect(int row) const { return visualRect(lines_->index(row)); }
    // Selects row without reporting it (-1: none).
    void setCurrentRow(int row);
    // The clock that times the type-ahead's key presses.
    void setClock(ListKeyboard::Clock clock) { keyboard_.setClock(std::move(clock)); }

protected:
    BrowserListBox(int itemHeight, QWidget* parent);

    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    int selectedRow() const;
    void select(int row);
    // Replaces the lines (see BrowserLines); leaves nothing selected.
    void setLines(std::vector<BrowserLine> fixed, const QByteArray& folder = {}, int indent = -1,
                  int icon = 0);
    // Adds entries to the lines; the selection stays on the line it was on.
    void addEntries(std::vector<quarnel::ui::FolderEntry>&& batch);
    // The user moved the selection to row (-1 only in an empty list); announce: report it even
    // when the selection stays where it was.
    virtual void userSelected(int row, bool announce);

private:
    void pointAt(const QPoint& point);

    BrowserLines* lines_;
    int itemHeight_;
    BrowserLineDelegate* delegate_;
    ListKeyboard keyboard_;
};

} // namespace quarnel::ui
