#include "imaging/metafile/Curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quarnel::metafile {
namespace {

constexpr int kSegmentsPerEllipse = 64;
constexpr int kSegmentsPerBezier = 16;
constexpr double kTwoPi = 2 * std::numbers::pi;

struct Ellipse {
    double CenterX, CenterY, RadiusX, RadiusY;

    explicit Ellipse(const TBox& box)
        : CenterX((box.Left + box.Right) / 2), CenterY((box.Top + box.Bottom) / 2),
          RadiusX(std::abs(box.Right - box.Left) / 2), RadiusY(std::abs(box.Bottom - box.Top) / 2) {
    }

    // Counter-clockwise on the screen, where y grows downwards.
    TPointF At(double angle) const {
        return {CenterX + RadiusX * std::cos(angle), CenterY - RadiusY * std::sin(angle)};
    }
    double AngleOf(TPointF p) const { return std::atan2(-(p.Y - CenterY), p.X - CenterX); }
};

void AppendArc(std::vector<TPointF>& out, const Ellipse& ellipse, double from, double sweep) {
    const int segments =
        std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / kTwoPi * kSegmentsPerEllipse)));
    for (int i = 0; i <= segments; ++i) {
        out.push_back(ellipse.At(from + sweep * i / segments));
    }
}

} // namespace

std::vector<TPointF> EllipsePoints(const TBox& box) {
    const Ellipse ellipse(box);
    std::vector<TPointF> points;
    for (int i = 0; i < kSegmentsPerEllipse; ++i) {
        points.push_back(ellipse.At(kTwoPi * i / kSegmentsPerEllipse));
    }
    return points;
}

std::vector<TPointF> ArcPoints(const TBox& box, TPointF start, TPointF end, bool clockwise) {
    const Ellipse ellipse(box);
    const double from = ellipse.AngleOf(start);
    double sweep = ellipse.AngleOf(end) - from;
    if (clockwise) {
        sweep = -std::fmod(kTwoPi - std::fmod(sweep + kTwoPi, kTwoPi), kTwoPi);
        if (sweep == 0) {
            sweep = -kTwoPi;
        }
    } else {
        sweep = std::fmod(sweep + kTwoPi, kTwoPi);
        if (sweep == 0) {
            sweep = kTwoPi;
        }
    }
    std::vector<TPointF> points;
    AppendArc(points, ellipse, from, sweep);
    return points;
}

std::vector<TPointF> RoundRectPoints(const TBox& box, double cornerWidth, double cornerHeight) {
    const double left = std::min(box.Left, box.Right);
    const double right = std::max(box.Left, box.Right);
    const double top = std::min(box.Top, box.Bottom);
    const double bottom = std::max(box.Top, box.Bottom);
    const double rx = std::min(std::abs(cornerWidth), right - left) / 2;
    const double ry = std::min(std::abs(cornerHeight), bottom - top) / 2;
    std::vector<TPointF> points;
    const double quarter = std::numbers::pi / 2;
    // Top right, top left, bottom left, bottom right corners, counter-clockwise.
    AppendArc(points, Ellipse({right - 2 * rx, top, right, top + 2 * ry}), 0, quarter);
    AppendArc(points, Ellipse({left, top, left + 2 * rx, top + 2 * ry}), quarter, quarter);
    AppendArc(points, Ellipse({left, bottom - 2 * ry, left + 2 * rx, bottom}), 2 * quarter,
              quarter);
    AppendArc(points, Ellipse({right - 2 * rx, bottom - 2 * ry, right, bottom}), 3 * quarter,
              quarter);
    return points;
}

void AppendBezier(std::vector<TPointF>& out, TPointF c1, TPointF c2, TPointF end) {
    const TPointF start = out.back();
    for (int i = 1; i <= kSegmentsPerBezier; ++i) {
        const double t = static_cast<double>(i) / kSegmentsPerBezier;
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back({a * start.X + b * c1.X + c * c2.X + d * end.X,
                       a * start.Y + b * c1.Y + c * c2.Y + d * end.Y});
    }
}

} // namespace quarnel::metafile
