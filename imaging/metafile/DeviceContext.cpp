#include "imaging/metafile/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarnel::metafile {
namespace {

// Saved states kept at most: enough for any real file, bounded for hostile ones.
constexpr std::size_t kMaxSavedStates = 1024;
// Glyph proportions for placing text by its baseline or bottom without font metrics.
constexpr double kAscentShare = 0.8;
constexpr double kDefaultFontHeight = 12;

int ToPixel(double value) {
    constexpr double limit = std::numeric_limits<int>::max() / 2;
    if (!(value > -limit)) {
        return static_cast<int>(-limit);
    }
    return static_cast<int>(std::lround(std::min(value, limit)));
}

} // namespace

bool TObjectTable::Put(std::size_t index, TGdiObject object) {
    if (index >= capacity_) {
        return false;
    }
    if (index >= slots_.size()) {
        slots_.resize(index + 1);
    }
    slots_[index] = std::move(object);
    return true;
}

bool TObjectTable::Add(TGdiObject object) {
    while (firstFree_ < slots_.size() && slots_[firstFree_]) {
        ++firstFree_;
    }
    return Put(firstFree_, std::move(object));
}

const TGdiObject* TObjectTable::Get(std::size_t index) const {
    return index < slots_.size() && slots_[index] ? &*slots_[index] : nullptr;
}

void TObjectTable::Remove(std::size_t index) {
    if (index < slots_.size()) {
        slots_[index].reset();
        firstFree_ = std::min(firstFree_, index);
    }
}

TDeviceContext::TDeviceContext(Canvas& canvas, const TCoordinateMapper& mapper, TMapping initial)
    : canvas_(canvas), mapper_(mapper) {
    state_.Mapping = initial;
}

void TDeviceContext::Save() {
    if (saved_.size() < kMaxSavedStates) {
        saved_.push_back(state_);
    }
}

void TDeviceContext::Restore(int which) {
    const auto count = static_cast<long long>(saved_.size());
    const long long index = which < 0 ? count + which : which - 1;
    if (index < 0 || index >= count) {
        return;
    }
    state_ = saved_[static_cast<std::size_t>(index)];
    saved_.resize(static_cast<std::size_t>(index));
}

void TDeviceContext::Select(const TGdiObject& object) {
    if (const auto* pen = std::get_if<TLogPen>(&object)) {
        state_.Pen = *pen;
    } else if (const auto* brush = std::get_if<TBrush>(&object)) {
        state_.Brush = *brush;
    } else if (const auto* font = std::get_if<TFont>(&object)) {
        state_.Font = *font;
    }
}

std::vector<TPointF> TDeviceContext::Map(const std::vector<TPointF>& points) const {
    std::vector<TPointF> mapped;
    mapped.reserve(points.size());
    for (const TPointF& p : points) {
        mapped.push_back(Map(p));
    }
    return mapped;
}

TPen TDeviceContext::DevicePen() const {
    TPen pen = state_.Pen.Pen;
    const double width = state_.Pen.Cosmetic ? 1 : pen.Width * mapper_.LengthScale(state_.Mapping);
    pen.Width = std::isfinite(width) ? std::max(1.0, width) : 1.0;
    return pen;
}

void TDeviceContext::LineTo(TPointF p) {
    Polyline({state_.Position, p});
    state_.Position = p;
}

void TDeviceContext::Polyline(const std::vector<TPointF>& points) {
    if (points.size() < 2 || state_.Pen.Pen.PenStyle == TPen::Style::Null) {
        return;
    }
    canvas_.SetPen(DevicePen());
    const std::vector<TPointF> mapped = Map(points);
    canvas_.Polyline(mapped);
}

void TDeviceContext::Polygons(const std::vector<std::vector<TPointF>>& polygons) {
    std::vector<std::vector<TPointF>> mapped;
    for (const auto& polygon : polygons) {
        if (polygon.size() >= 2) {
            mapped.push_back(Map(polygon));
        }
    }
    if (mapped.empty()) {
        return;
    }
    canvas_.SetPen(DevicePen());
    canvas_.SetBrush(state_.Brush);
    canvas_.PolyPolygon(mapped, state_.WindingFill);
}

void TDeviceContext::Rectangle(const TBox& box) {
    Polygons({{{box.Left, box.Top},
               {box.Right, box.Top},
               {box.Right, box.Bottom},
               {box.Left, box.Bottom}}});
}

void TDeviceContext::RoundRect(const TBox& box, double cornerWidth, double cornerHeight) {
    Polygons({RoundRectPoints(box, cornerWidth, cornerHeight)});
}

void TDeviceContext::Ellipse(const TBox& box) {
    Polygons({EllipsePoints(box)});
}

void TDeviceContext::Arc(ArcKind kind, const TBox& box, TPointF start, TPointF end) {
    std::vector<TPointF> points = ArcPoints(box, start, end, state_.Clockwise);
    switch (kind) {
    case ArcKind::Open:
        Polyline(points);
        return;
    case ArcKind::Pie:
        points.push_back({(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
        break;
    case ArcKind::Chord:
        break;
    }
    Polygons({points});
}

void TDeviceContext::ArcTo(const TBox& box, TPointF start, TPointF end) {
    const std::vector<TPointF> arc = ArcPoints(box, start, end, state_.Clockwise);
    std::vector<TPointF> line{state_.Position};
    line.insert(line.end(), arc.begin(), arc.end());
    Polyline(line);
    state_.Position = line.back();
}

void TDeviceContext::PolyBezier(const std::vector<TPointF>& points, bool fromPosition) {
    std::vector<TPointF> flat;
    std::size_t next = 0;
    if (fromPosition) {
        flat.push_back(state_.Position);
    } else if (!points.empty()) {
        flat.push_back(points[next++]);
    }
    for (; next + 3 <= points.size(); next += 3) {
        AppendBezier(flat, points[next], points[next + 1], points[next + 2]);
    }
    Polyline(flat);
    if (fromPosition) {
        state_.Position = flat.back();
    }
}

void TDeviceContext::PolylineTo(const std::vector<TPointF>& points) {
    if (points.empty()) {
        return;
    }
    std::vector<TPointF> line{state_.Position};
    line.insert(line.end(), points.begin(), points.end());
    Polyline(line);
    state_.Position = points.back();
}

void TDeviceContext::Text(TPointF reference, const std::string& utf8) {
    TFont font = state_.Font;
    const double scale = mapper_.HeightScale(state_.Mapping);
    const double height = font.Height == 0 ? kDefaultFontHeight : std::abs(font.Height) * scale;
    font.Height = std::isfinite(height) ? height : kDefaultFontHeight;
    TPointF origin = Map(reference);
    switch (state_.TextAlign) {
    case TextVertical::Baseline:
        origin.Y -= font.Height * kAscentShare;
        break;
    case TextVertical::Bottom:
        origin.Y -= font.Height;
        break;
    case TextVertical::Top:
        break;
    }
    canvas_.SetFont(font);
    canvas_.SetTextColor(state_.TextColor);
    canvas_.SetBackground(state_.OpaqueBackground, state_.BackColor);
    canvas_.TextOut(origin, utf8);
}

void TDeviceContext::FillBackground(const TBox& box) {
    if (box.Right == box.Left || box.Bottom == box.Top) {
        return;
    }
    TPen outline;
    outline.PenStyle = TPen::Style::Null;
    TBrush fill;
    fill.Color = state_.BackColor;
    canvas_.SetPen(outline);
    canvas_.SetBrush(fill);
    const std::vector<std::vector<TPointF>> polygon{Map({{box.Left, box.Top},
                                                         {box.Right, box.Top},
                                                         {box.Right, box.Bottom},
                                                         {box.Left, box.Bottom}})};
    canvas_.PolyPolygon(polygon, false);
}

void TDeviceContext::Bitmap(TPointF corner, TPointF size, const TBitmap& bitmap) {
    const TPointF a = Map(corner);
    const TPointF b = Map({corner.X + size.X, corner.Y + size.Y});
    const TRect dest{ToPixel(std::min(a.X, b.X)), ToPixel(std::min(a.Y, b.Y)),
                     ToPixel(std::max(a.X, b.X)), ToPixel(std::max(a.Y, b.Y))};
    if (dest.Width() > 0 && dest.Height() > 0) {
        canvas_.StretchDraw(dest, bitmap);
    }
}

} // namespace quarnel::metafile
