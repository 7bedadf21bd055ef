// SPDX-License-Identifier: MIT
// The curved figures of the drawing records as paths of lines and Bézier curves, in logical
// coordinates. Angles follow the screen: y grows downwards and counter-clockwise is the default
// direction of arcs.
#pragma once

#include "imaging/Canvas.h"

namespace quarnel::metafile {

struct TBox {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The box's corners as a closed figure.
void AddRectangle(TPath& path, const TBox& box);

// The ellipse inscribed in the box, as a closed figure.
void AddEllipse(TPath& path, const TBox& box);

// The arc of the box's ellipse from where the ray from its centre through start meets it to where
// the ray through end does. Equal rays give the whole ellipse. The arc begins a figure of its own
// when newFigure, else a line joins it to the path's last point.
void AddArc(TPath& path, const TBox& box, TPointF start, TPointF end, bool clockwise,
            bool newFigure);

// A rectangle with corners rounded by an ellipse of the given width and height, closed.
void AddRoundRect(TPath& path, const TBox& box, double cornerWidth, double cornerHeight);

} // namespace quarnel::metafile
