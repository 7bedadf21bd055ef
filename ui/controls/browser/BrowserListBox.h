// What the folder and file lists share: a single selection of fixed-height lines, moved by the
// keyboard and by pressing or dragging the left mouse button.
#pragma once

#include "ui/controls/browser/ListKeyboard.h"

#include <QListWidget>

#include <optional>

class BrowserLineDelegate;

class BrowserListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(int ItemHeight READ itemHeight WRITE setItemHeight)

public:
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height);

protected:
    BrowserListBox(int itemHeight, QWidget* parent);

    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    int selectedRow() const;
    void select(int row);
    // The left mouse button pressed or dragged onto that line; selects it.
    virtual void pointedAt(int row);
    // The move the key asks for from the selected row, if it moves the selection.
    std::optional<ListKeyboard::Move> keyboardMove(const QKeyEvent& event);

private:
    void pointAt(const QPoint& point);

    int itemHeight_;
    BrowserLineDelegate* delegate_;
    ListKeyboard keyboard_;
};
