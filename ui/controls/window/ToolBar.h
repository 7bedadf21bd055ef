// The strip across the top of a window that holds speed buttons at fixed places; its top edge is
// an etched line.
#pragma once

#include <QWidget>

class TToolBar : public QWidget {
    Q_OBJECT

public:
    explicit TToolBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
