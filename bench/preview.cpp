// SPDX-License-Identifier: MIT
// Shows a 6000 x 4000 picture in the preview (offscreen) and times the first paint, which
// reduces the picture, and a repaint, which must only copy the reduced result.
#include "imaging/Bitmap.h"
#include "ui/window/ImageControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <cstdio>
#include <memory>

using namespace quarnel::ui;

namespace {

std::unique_ptr<quarnel::TBitmap> LargePicture(int width, int height) {
    auto bitmap = std::make_unique<quarnel::TBitmap>();
    bitmap->NewImage(width, height, quarnel::TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap->ScanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(x);
            row[3 * x + 1] = static_cast<std::uint8_t>(y);
            row[3 * x + 2] = static_cast<std::uint8_t>(x ^ y);
        }
    }
    return bitmap;
}

double Milliseconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    constexpr int kWidth = 6000;
    constexpr int kHeight = 4000;
    constexpr int kRepaints = 100;

    TImage preview;
    preview.setGeometry(0, 0, 200, 150);
    preview.setCenter(true);
    preview.setProportional(true);
    QImage screen(preview.size(), QImage::Format_RGB32);
    auto paint = [&] {
        QPainter painter(&screen);
        preview.render(&painter);
    };

    auto picture = LargePicture(kWidth, kHeight);
    QElapsedTimer timer;
    timer.start();
    preview.Picture().SetGraphic(std::move(picture));
    paint();
    const double first = Milliseconds(timer);

    timer.restart();
    for (int i = 0; i < kRepaints; ++i) {
        paint();
    }
    const double repaint = Milliseconds(timer) / kRepaints;

    std::printf("preview of a %d x %d 24-bit picture in 200 x 150 (drawn %d x %d)\n", kWidth,
                kHeight, preview.pictureRect().width(), preview.pictureRect().height());
    std::printf("first paint (reduction included): %8.3f ms\n", first);
    std::printf("repaint (average of %d):          %8.3f ms\n", kRepaints, repaint);
    return 0;
}
