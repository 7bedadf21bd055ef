// SPDX-License-Identifier: MIT
#include "pictures/metafile/Curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quarnel::metafile {
namespace {

constexpr double kQuarter = std::numbers::pi / 2;
constexpr double kTwoPi = 2 * std::numbers::pi;

struct Ellipse {
    double CenterX, CenterY, RadiusX, RadiusY;

    explicit Ellipse(const TBox& box)
        : CenterX((box.Left + box.Right) / 2), CenterY((box.Top + box.Bottom) / 2),
          RadiusX(std::abs(box.Right - box.Left) / 2), RadiusY(std::abs(box.Bottom - box.Top) / 2) {
    }

    // The point at a parameter angle, counter-clockwise on the screen where y grows downwards.
    TPointF At(double angle) const {
        return {CenterX + RadiusX * std::cos(angle), CenterY - RadiusY * std::sin(angle)};
    }
    // The direction of At at the angle, per radian.
    TPointF Tangent(double angle) const {
        return {-RadiusX * std::sin(angle), -RadiusY * std::cos(angle)};
    }
    // The parameter angle where the ray from the centre through p meets the ellipse.
    double AngleOf(TPointF p) const {
        const double dx = p.X - CenterX;
        const double dy = -(p.Y - CenterY);
        return std::atan2(RadiusY > 0 ? dy / RadiusY : dy, RadiusX > 0 ? dx / RadiusX : dx);
    }
};

// Bézier curves along the ellipse from an angle through a sweep, a quarter turn at most each.
void AppendArc(TPath& path, const Ellipse& ellipse, double from, double sweep) {
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / kQuarter - 1e-9)));
    const double step = sweep / pieces;
    const double k = 4.0 / 3 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        const double a = from + step * i;
        const double b = a + step;
        const TPointF p0 = ellipse.At(a);
        const TPointF p3 = ellipse.At(b);
        const TPointF t0 = ellipse.Tangent(a);
        const TPointF t3 = ellipse.Tangent(b);
        path.BezierTo({p0.X + k * t0.X, p0.Y + k * t0.Y}, {p3.X - k * t3.X, p3.Y - k * t3.Y}, p3);
    }
}

} // namespace

void AddRectangle(TPath& path, const TBox& box) {
    path.MoveTo({box.Left, box.Top});
    path.LineTo({box.Right, box.Top});
    path.LineTo({box.Right, box.Bottom});
    path.LineTo({box.Left, box.Bottom});
    path.CloseFigure();
}

void AddEllipse(TPath& path, const TBox& box) {
    const Ellipse ellipse(box);
    path.MoveTo(ellipse.At(0));
    AppendArc(path, ellipse, 0, kTwoPi);
    path.CloseFigure();
}

void AddArc(TPath& path, const TBox& box, TPointF start, TPointF end, bool clockwise,
            bool newFigure) {
    const Ellipse ellipse(box);
    const double from = ellipse.AngleOf(start);
    double sweep = std::fmod(ellipse.AngleOf(end) - from + 2 * kTwoPi, kTwoPi);
    if (clockwise) {
        sweep -= kTwoPi;
    } else if (sweep == 0) {
        sweep = kTwoPi;
    }
    if (newFigure || path.Empty()) {
        path.MoveTo(ellipse.At(from));
    } else {
        path.LineTo(ellipse.At(from));
    }
    AppendArc(path, ellipse, from, sweep);
}

void AddRoundRect(TPath& path, const TBox& box, double cornerWidth, double cornerHeight) {
    const double left = std::min(box.Left, box.Right);
    const double right = std::max(box.Left, box.Right);
    const double top = std::min(box.Top, box.Bottom);
    const double bottom = std::max(box.Top, box.Bottom);
    const double rx = std::min(std::abs(cornerWidth), right - left) / 2;
    const double ry = std::min(std::abs(cornerHeight), bottom - top) / 2;
    // Top right, top left, bottom left, bottom right corners, counter-clockwise.
    path.MoveTo({right, top + ry});
    AppendArc(path, Ellipse({right - 2 * rx, top, right, top + 2 * ry}), 0, kQuarter);
    path.LineTo({left + rx, top});
    AppendArc(path, Ellipse({left, top, left + 2 * rx, top + 2 * ry}), kQuarter, kQuarter);
    path.LineTo({left, bottom - ry});
    AppendArc(path, Ellipse({left, bottom - 2 * ry, left + 2 * rx, bottom}), 2 * kQuarter,
              kQuarter);
    path.LineTo({right - rx, bottom});
    AppendArc(path, Ellipse({right - 2 * rx, bottom - 2 * ry, right, bottom}), 3 * kQuarter,
              kQuarter);
    path.CloseFigure();
}

} // namespace quarnel::metafile
