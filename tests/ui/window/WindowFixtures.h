// SPDX-License-Identifier: MIT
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

} // namespace quarnel::test
