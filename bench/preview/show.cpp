// SPDX-License-Identifier: MIT
// Shows one picture file the way a user sees it, offscreen, and exits: the process that
// preview_formats measures. Without a file each shows nothing, so what the picture costs is the
// difference.
//   preview_show main [FILE]   the main window's 200 x 150 preview, loaded through the picture
//   loader preview_show pane [FILE]   the open and save dialogs' preview pane preview_show qt
//   [FILE]     QImageReader asked for the picture scaled into 200 x 150, as a peer
#include "ui/dialogs/PicturePreviewPane.h"
#include "ui/window/ImageControl.h"

#include <QApplication>
#include <QImageReader>
#include <QPainter>
#include <QToolButton>

#include <cstdio>
#include <cstring>

using namespace quarnel::ui;

namespace {

constexpr QSize kPreview{200, 150};

void Paint(QWidget& widget) {
    QImage screen(widget.size(), QImage::Format_RGB32);
    QPainter painter(&screen);
    widget.render(&painter);
}

bool ShowInMainPreview(const char* file) {
    TImage preview;
    preview.setGeometry({{0, 0}, kPreview});
    preview.setCenter(true);
    preview.setProportional(true);
    if (file != nullptr) {
        preview.Picture().LoadFromFile(file);
    }
    Paint(preview);
    return file == nullptr || preview.Picture().Width() > 0;
}

bool ShowInPane(const char* file) {
    TPicturePreviewPane pane;
    pane.resize(kPreview.width(), kPreview.height() + TPicturePreviewPane::kCaptionHeight);
    if (file != nullptr) {
        pane.showFile(QByteArray(file));
    }
    Paint(pane);
    return file == nullptr || pane.previewButton()->isEnabled();
}

bool ReadScaledWithQt(const char* file) {
    if (file == nullptr) {
        return true;
    }
    QImageReader reader(QString::fromLocal8Bit(file));
    reader.setScaledSize(reader.size().scaled(kPreview, Qt::KeepAspectRatio));
    return !reader.read().isNull();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: preview_show main|pane|qt [FILE]\n");
        return 2;
    }
    QApplication application(argc, argv);
    const char* mode = argv[1];
    const char* file = argc == 3 ? argv[2] : nullptr;
    try {
        const bool shown = std::strcmp(mode, "main") == 0   ? ShowInMainPreview(file)
                           : std::strcmp(mode, "pane") == 0 ? ShowInPane(file)
                                                            : ReadScaledWithQt(file);
        return shown ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
