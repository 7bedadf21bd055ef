// SPDX-License-Identifier: MIT
#include "ui/dialogs/PreviewWindow.h"

#include "ui/dialogs/PictureView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <qdrawutil.h>

namespace quarnel::ui {

namespace {

// A single sunken edge, no bevel, filled with the window colour.
class PreviewPanel : public QWidget {
public:
    explicit PreviewPanel(QWidget* parent) : QWidget(parent) {
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        qDrawWinPanel(&painter, rect(), palette(), true);
    }
};

} // namespace

QSize PreviewClientSize(QSize picture, QSize monitor) {
    if (picture.width() <= 0 || picture.height() <= 0) {
        return TPreviewWindow::kEmptySize;
    }
    const int border = 2 * TPreviewWindow::kPanelBorder;
    return {std::min(picture.width() + border, monitor.width() * 3 / 4),
            std::min(picture.height() + border, monitor.height() * 3 / 4)};
}

TPreviewWindow::TPreviewWindow(const quarnel::TPicture& picture, const QRect& monitor,
                               QWidget* parent)
    : QDialog(parent, Qt::Tool), view_(nullptr) {
    setWindowTitle(QStringLiteral("Preview"));

    auto* panel = new PreviewPanel(this);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder);
    view_ = new TPictureView(panel);
    panelLayout->addWidget(view_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    view_->Picture().Assign(picture);
    resize(PreviewClientSize({picture.Width(), picture.Height()}, monitor.size()));
    move(monitor.x() + (monitor.width() - width()) / 2,
         monitor.y() + (monitor.height() - height()) / 2);
}

} // namespace quarnel::ui
