// SPDX-License-Identifier: MIT
#include "tests/ui/window/DesktopFixtures.h"

#include "tests/support/BmpWriter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace quarnel::test {

TColor QuarterColour(int x, int y) {
    const bool right = x >= 320;
    const bool bottom = y >= 240;
    return bottom ? (right ? TColor{255, 255, 0} : TColor{0, 0, 255})
                  : (right ? TColor{0, 255, 0} : TColor{255, 0, 0});
}

QRgb QuarterColour(QPoint corner) {
    const TColor colour = QuarterColour(corner.x() * 639, corner.y() * 479);
    return qRgb(colour.Red, colour.Green, colour.Blue);
}

ShownWindow::ShownWindow() : form_(std::make_unique<TForm_Picture>()) {
    const std::string picture = folder_.File("picture.bmp");
    WriteFile(picture, WriteBmp24(640, 480, [](int x, int y) { return QuarterColour(x, y); }));
    form_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->DoLoad(QByteArray::fromStdString(picture));
    form_->repaint();
}

QImage ShownWindow::shot() const {
    // What the window system holds for the window, not a fresh rendering of the widgets; the
    // offscreen platform keeps nothing of its own to read back.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        return form_->grab().toImage();
    }
    return form_->screen()->grabWindow(form_->winId()).toImage();
}

QRect ShownWindow::previewInShot() const {
    const qreal ratio = form_->devicePixelRatioF();
    const QRect logical(form_->Image->mapTo(form_.get(), QPoint()), form_->Image->size());
    return {(QPointF(logical.topLeft()) * ratio).toPoint(),
            (QSizeF(logical.size()) * ratio).toSize()};
}

} // namespace quarnel::test
