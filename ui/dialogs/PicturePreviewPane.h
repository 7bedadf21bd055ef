// SPDX-License-Identifier: MIT
// The preview pane of the picture dialogs: a caption line with the picture's size, the framed
// preview area and the button that opens the "Preview" window.
#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QToolButton;
namespace quarnel::ui {

class TPictureView;

class TPicturePreviewPane : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCaptionHeight = 23;
    static constexpr QSize kButtonSize{23, 22};

    explicit TPicturePreviewPane(QWidget* parent = nullptr);

    // Loads the file when it is a new name (the file system's bytes); every failure only empties
    // the pane.
    void showFile(const QByteArray& path);
    // Opens the "Preview" window modally on the pane's monitor.
    void openPreview();

    QLabel* caption() const { return caption_; }
    QToolButton* previewButton() const { return button_; }
    TPictureView* view() const { return view_; }
    QWidget* previewArea() const { return area_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void load(const std::string& path);
    void showNothing();

    QLabel* caption_;
    QToolButton* button_;
    QWidget* area_;
    TPictureView* view_;
    QByteArray shownPath_;
};

} // namespace quarnel::ui
