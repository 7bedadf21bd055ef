// SPDX-License-Identifier: MIT
// The one picture renderer behind every preview (the main window's image, the dialogs' pane, the
// Preview window): where a picture goes in its area, and the picture drawn there once, in the
// screen's own pixels, so that each paint only copies it.
#pragma once

#include "imaging/Graphic.h"

#include <QImage>
#include <QRect>

namespace quarnel::ui {

// Where a picture of the given size goes in the area. Without Stretch a picture is never
// enlarged; Proportional reduces a larger one to fit with its aspect ratio kept (with Stretch it
// also enlarges a smaller one); Stretch alone fills the area; Center centres the result.
QRect PlacePicture(QSize area, QSize picture, bool center, bool proportional, bool stretch);

// A transparent image to draw on in logical pixels, of the given logical size, holding as many
// pixels as the device pixel ratio gives.
QImage DeviceImage(QSize logical, qreal ratio);

// A widget marks the rendering stale when its picture changes and draws again at its next paint,
// never from inside the change notification: drawing may change the picture again (a JPEG image
// decodes on its first drawing and signals its palette).
class PictureRender {
public:
    void invalidate() { stale_ = true; }
    // Whether a paint at this device pixel ratio must draw first.
    bool needsDrawing(qreal ratio) const { return stale_ || ratio != ratio_; }
    // The widget size the rendering was drawn for: Qt repeats the size to a widget painted before
    // it is shown, which needs no new drawing.
    QSize drawnFor() const { return drawnFor_; }

    // Draws the graphic reduced or enlarged into `placed`, keeping only the part inside the
    // widget of the given size. Nothing is drawn for no graphic, an empty one or no visible part.
    // What the drawing throws goes on to the caller and leaves no image; a change it signals
    // marks the rendering stale again, for the next paint.
    void draw(TGraphic* graphic, QRect placed, QSize widget, qreal ratio);

    // Where the picture was placed, the part of it drawn and its pixels (null when nothing was).
    QRect placed() const { return placed_; }
    QRect drawnAt() const { return drawnAt_; }
    const QImage& image() const { return image_; }

private:
    bool stale_ = true;
    QSize drawnFor_;
    qreal ratio_ = 0;
    QRect placed_;
    QRect drawnAt_;
    QImage image_;
};

} // namespace quarnel::ui
