// SPDX-License-Identifier: MIT
#include "ui/dialogs/PicturePreviewPane.h"

#include "imaging/jpeg/JPEGImage.h"
#include "pictures/picture/FileFormats.h"
#include "ui/dialogs/PictureView.h"
#include "ui/dialogs/PreviewWindow.h"
#include "ui/files/FileNames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <qdrawutil.h>

namespace quarnel::ui {

namespace {

// A lowered outer bevel and a raised inner one around the preview.
class BevelFrame : public QWidget {
public:
    explicit BevelFrame(QWidget* parent) : QWidget(parent) { setContentsMargins(2, 2, 2, 2); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
        qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};

// A magnifying glass over a page, in the 16 colours of the standard palette.
QIcon PreviewGlyph() {
    static const char* const rows[16] = {
        "                ", " fffffffff      ", " f.......f      ", " f.000...f      ",
        " f0...0..f      ", " 0.....0.f      ", " 0..b..0.f      ", " 0.....0.f      ",
        " f0...0..f      ", " f.000ttf       ", " f.....ttf      ", " fffffff ttt    ",
        "          ttt   ", "           ttt  ", "            tt  ", "                ",
    };
    QImage glyph(16, 16, QImage::Format_Indexed8);
    // Transparent, dark grey frame, white page, black lens, teal handle, blue glint.
    glyph.setColorTable({qRgba(0, 0, 0, 0), qRgb(128, 128, 128), qRgb(255, 255, 255), qRgb(0, 0, 0),
                         qRgb(0, 128, 128), qRgb(0, 0, 255)});
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const char c = rows[y][x];
            const int index = c == 'f'   ? 1
                              : c == '.' ? 2
                              : c == '0' ? 3
                              : c == 't' ? 4
                              : c == 'b' ? 5
                                         : 0;
            glyph.setPixel(x, y, static_cast<uint>(index));
        }
    }
    return QIcon(QPixmap::fromImage(glyph));
}

} // namespace

TPicturePreviewPane::TPicturePreviewPane(QWidget* parent)
    : QWidget(parent), caption_(new QLabel(this)), button_(new QToolButton(this)),
      area_(new BevelFrame(this)), view_(new TPictureView(area_)) {
    caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    button_->setIcon(PreviewGlyph());
    button_->setIconSize({16, 16});
    button_->setToolTip(QStringLiteral("Preview"));
    button_->setFixedSize(kButtonSize);
    auto* areaLayout = new QHBoxLayout(area_);
    areaLayout->setContentsMargins(area_->contentsMargins());
    areaLayout->addWidget(view_);
    connect(button_, &QToolButton::clicked, this, &TPicturePreviewPane::openPreview);
    connect(view_, &TPictureView::doubleClicked, this, [this] {
        if (button_->isEnabled()) {
            openPreview();
        }
    });
    showNothing();
}

void TPicturePreviewPane::showFile(const QByteArray& path) {
    if (path == shownPath_) {
        return;
    }
    shownPath_ = path;
    if (path.isEmpty() || !Exists(path)) {
        showNothing();
        return;
    }
    try {
        load(path.toStdString());
    } catch (...) {
        // The pane only previews: what it cannot load it does not show, and says nothing.
        showNothing();
        return;
    }
    caption_->setText(
        QStringLiteral(" (%1x%2)").arg(view_->Picture().Width()).arg(view_->Picture().Height()));
    button_->setEnabled(true);
    view_->setText({});
}

// A JPEG photograph is mostly far larger than the pane: it is decoded from its file at the scale
// the pane needs, and read whole only for the "Preview" window.
void TPicturePreviewPane::load(const std::string& path) {
    const quarnel::TGraphicClass* kind =
        quarnel::TFileFormatsList::Instance().FindExt(quarnel::ExtractPictureExtension(path));
    if (kind != &quarnel::TJPEGImage::Class) {
        view_->Picture().LoadFromFile(path);
        return;
    }
    auto jpeg = std::make_unique<quarnel::TJPEGImage>();
    jpeg->LoadJpegFileForDrawing(path);
    view_->Picture().SetGraphic(std::move(jpeg));
}

void TPicturePreviewPane::showNothing() {
    caption_->setText(QStringLiteral("Picture:"));
    button_->setEnabled(false);
    view_->Picture().Assign(nullptr);
    view_->setText(QStringLiteral("(None)"));
}

void TPicturePreviewPane::openPreview() {
    QScreen* monitor = screen();
    TPreviewWindow preview(view_->Picture(), monitor->geometry(), window());
    preview.exec();
}

void TPicturePreviewPane::resizeEvent(QResizeEvent*) {
    const int w = width();
    area_->setGeometry(0, kCaptionHeight, w, height() - kCaptionHeight);
    button_->move(w - 2 - kButtonSize.width(), 0);
    caption_->setGeometry(0, 0, button_->x(), kCaptionHeight);
}

} // namespace quarnel::ui
