// SPDX-License-Identifier: MIT
// A panel with a single border (a 2-pixel sunken edge) and a 1-pixel raised bevel along its
// client area, filled with its Window colour. Children are placed relative to the client area's
// top left corner plus the border: contentsRect() is the client area.
#pragma once

#include <QWidget>

namespace quarnel::ui {

class TPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kBorderWidth = 2;

    explicit TPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quarnel::ui
