// SPDX-License-Identifier: MIT
// The "Preview" window: a copy of a picture, at natural size where the monitor allows, in a
// sizeable tool window.
#pragma once

#include <QDialog>

namespace quarnel {
class TPicture;
}

namespace quarnel::ui {

class TPictureView;

class TPreviewWindow : public QDialog {
    Q_OBJECT

public:
    // The panel's 2-pixel edge and 5-pixel border on each side.
    static constexpr int kPanelBorder = 2 + 5;
    static constexpr QSize kEmptySize{320, 240};

    // Takes a copy of the picture; sized and centred on the given monitor.
    TPreviewWindow(const quarnel::TPicture& picture, const QRect& monitor,
                   QWidget* parent = nullptr);

    TPictureView* view() const { return view_; }

private:
    TPictureView* view_;
};

// The window's initial client size for a picture: natural size plus the panel's borders, each
// way at most three quarters of the monitor; the empty size for an empty picture.
QSize PreviewClientSize(QSize picture, QSize monitor);

} // namespace quarnel::ui
