#include "tests/ui/window/WindowFixtures.h"

#include "imaging/Stream.h"
#include "tests/support/BmpWriter.h"
#include "ui/controls/window/FormScaling.h"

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

QRect ScaledRect(const QRect& rect, int textHeight) {
    return {MulDiv(rect.x(), textHeight, kReferenceTextHeight),
            MulDiv(rect.y(), textHeight, kReferenceTextHeight),
            MulDiv(rect.width(), textHeight, kReferenceTextHeight),
            MulDiv(rect.height(), textHeight, kReferenceTextHeight)};
}

int FormTextHeight() {
    UseFormFontSubstitutes();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return TextHeight(font);
}

} // namespace quarnel::test
