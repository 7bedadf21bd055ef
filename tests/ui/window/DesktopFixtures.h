// SPDX-License-Identifier: MIT
// The main window with a picture file loaded, shown and painted, and its pixels as the screen has
// them.
#pragma once

#include "imaging/Types.h"
#include "tests/support/TempDir.h"
#include "ui/Picture.h"

#include <QImage>

#include <memory>
#include <ostream>

using namespace quarnel::ui;

// Readable sizes and rectangles in test failures.
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << " x " << size.height();
}
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.width() << " x " << rect.height() << " at " << rect.x() << ", " << rect.y();
}

namespace quarnel::test {

// The picture's colour at a pixel: a quarter each of red, green, blue and yellow.
TColor QuarterColour(int x, int y);
// The colour of the picture's corner (0 or 1 for left or right, top or bottom).
QRgb QuarterColour(QPoint corner);

class ShownWindow {
public:
    // The window, shown, with a 640 x 480 picture of four colours in the preview.
    ShownWindow();

    TForm_Picture& form() { return *form_; }
    // The window's content as the screen shows it, in the screen's own pixels.
    QImage shot() const;
    // The preview area in the shot's pixels.
    QRect previewInShot() const;

private:
    TempDir folder_;
    std::unique_ptr<TForm_Picture> form_;
};

} // namespace quarnel::test
