// SPDX-License-Identifier: MIT
#include "ui/window/SpeedButton.h"

#include "ui/window/Artwork.h"

#include <QPainter>
#include <qdrawutil.h>

namespace quarnel::ui {

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::setGlyph(const QString& resource) {
    glyphResource_ = resource;
    glyph_ = TransparentGlyph(*LoadResourceBitmap(resource));
    update();
}

QSize TSpeedButton::sizeHint() const {
    return {31, 31};
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool down = isDown() || isChecked();
    qDrawWinButton(&painter, rect(), palette(), down, &palette().brush(QPalette::Button));
    if (glyph_.isNull()) {
        return;
    }
    // A pressed face shows the glyph one pixel down and to the right.
    QPoint origin((width() - glyph_.width()) / 2, (height() - glyph_.height()) / 2);
    if (down) {
        origin += QPoint(1, 1);
    }
    painter.drawImage(origin, glyph_);
}

} // namespace quarnel::ui
