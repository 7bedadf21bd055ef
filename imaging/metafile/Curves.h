// Curves flattened into points, in logical coordinates. Angles follow the screen: y grows
// downwards and counter-clockwise is the default direction of arcs.
#pragma once

#include "imaging/Types.h"

#include <vector>

namespace quarnel::metafile {

struct TBox {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The ellipse inscribed in the box, as a closed polygon (the first point is not repeated).
std::vector<TPointF> EllipsePoints(const TBox& box);

// The arc of the box's ellipse from the ray through start to the ray through end. Equal rays give
// the whole ellipse.
std::vector<TPointF> ArcPoints(const TBox& box, TPointF start, TPointF end, bool clockwise);

// A rectangle with corners rounded by an ellipse of the given width and height.
std::vector<TPointF> RoundRectPoints(const TBox& box, double cornerWidth, double cornerHeight);

// Appends the cubic Bézier curve from the last point of out through c1 and c2 to end (the start
// point is already in out).
void AppendBezier(std::vector<TPointF>& out, TPointF c1, TPointF c2, TPointF end);

} // namespace quarnel::metafile
