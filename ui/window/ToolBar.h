// SPDX-License-Identifier: MIT
// The strip across the top of a window that holds speed buttons at fixed places; its top edge is
// an etched line. It is aligned to the top edge of its parent: as wide as the parent and, when the
// parent is scrolled, at the top of the part that shows, in front of the content passing beneath.
#pragma once

#include <QWidget>

namespace quarnel::ui {

class TToolBar : public QWidget {
    Q_OBJECT

public:
    explicit TToolBar(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void align();
};

} // namespace quarnel::ui
