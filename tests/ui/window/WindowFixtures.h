// Pictures and geometry helpers for the window tests.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Types.h"

#include <QColor>
#include <QRect>

#include <functional>
#include <memory>

class QWidget;

namespace quarnel::test {

// A bitmap read from a BMP file that the test writer made; 24 bits unless said otherwise.
std::unique_ptr<TBitmap> MakeBitmap(int width, int height,
                                    const std::function<TColor(int x, int y)>& pixel);

// The geometry of a widget relative to its parent's client area (inside any border).
QRect ClientGeometry(const QWidget& widget);

// The reference value scaled for a form font of the given text height.
QRect ScaledRect(const QRect& rect, int textHeight);

// The text height the forms are scaled by on this machine.
int FormTextHeight();

} // namespace quarnel::test
