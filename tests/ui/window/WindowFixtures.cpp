// SPDX-License-Identifier: MIT
#include "tests/ui/window/WindowFixtures.h"

#include "imaging/Stream.h"
#include "tests/support/BmpWriter.h"

#include <QWidget>

namespace quarnel::test {

std::unique_ptr<TBitmap> MakeBitmap(int width, int height,
                                    const std::function<TColor(int x, int y)>& pixel) {
    TMemoryStream stream(WriteBmp24(width, height, pixel));
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromStream(stream);
    return bitmap;
}

QRect ClientGeometry(const QWidget& widget) {
    return widget.geometry().translated(-widget.parentWidget()->contentsRect().topLeft());
}

} // namespace quarnel::test
