// SPDX-License-Identifier: MIT
#include "pictures/metafile/DeviceContext.h"

#include "pictures/metafile/GdiValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace quarnel::metafile {
namespace {

// Saved states kept at most: enough for any real file, bounded for hostile ones.
constexpr std::size_t kMaxSavedStates = 1024;
constexpr double kDefaultFontHeight = 12;

// The dash patterns of pens one pixel wide, in pixels, and of wider ones, in widths: dash, dot,
// dash-dot and dash-dot-dot.
constexpr std::array<std::array<double, 6>, 4> kPixelDashes{{
    {18, 6},
    {3, 3},
    {9, 6, 3, 6},
    {9, 3, 3, 3, 3, 3},
}};
constexpr std::array<std::array<double, 6>, 4> kWidthDashes{{
    {3, 1},
    {1, 1},
    {3, 1, 1, 1},
    {3, 1, 1, 1, 1, 1},
}};

// The binary raster operations that the canvas can mix with.
constexpr std::uint32_t R2_BLACK = 1;
constexpr std::uint32_t R2_NOT = 6;
constexpr std::uint32_t R2_XORPEN = 7;
constexpr std::uint32_t R2_NOP = 11;
constexpr std::uint32_t R2_WHITE = 16;

double Finite(double value, double otherwise) {
    return std::isfinite(value) ? value : otherwise;
}

TPath RectanglePath(const TBox& box) {
    TPath path;
    AddRectangle(path, box);
    return path;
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
    canvas_.Save();
}

TDeviceContext::~TDeviceContext() {
    for (std::size_t i = 0; i <= saved_.size(); ++i) {
        canvas_.Restore();
    }
}

void TDeviceContext::Save() {
    if (saved_.size() < kMaxSavedStates) {
        saved_.push_back(state_);
        canvas_.Save();
    }
}

void TDeviceContext::Restore(int which) {
    const auto count = static_cast<long long>(saved_.size());
    const long long index = which < 0 ? count + which : which - 1;
    if (index < 0 || index >= count) {
        return;
    }
    state_ = saved_[static_cast<std::size_t>(index)];
    for (long long i = index; i < count; ++i) {
        canvas_.Restore();
    }
    saved_.resize(static_cast<std::size_t>(index));
}

void TDeviceContext::Select(const TGdiObject& object) {
    if (const auto* pen = std::get_if<TLogPen>(&object)) {
        state_.Pen = *pen;
    } else if (const auto* brush = std::get_if<TBrush>(&object)) {
        state_.Brush = *brush;
        state_.MonoPattern.reset();
    } else if (const auto* mono = std::get_if<TMonoBrush>(&object)) {
        state_.Brush = TBrush{};
        state_.Brush.BrushStyle = TBrush::Style::Pattern;
        state_.Brush.Pattern = mono->Pattern;
        state_.MonoPattern = mono->Pattern;
    } else if (const auto* font = std::get_if<TLogFont>(&object)) {
        state_.Font = font->Font;
        state_.CharSet = font->CharSet;
    } else if (const auto* region = std::get_if<TRegion>(&object)) {
        ClipRegion(*region, TClipMode::Replace);
    } else if (const auto* palette = std::get_if<TPalette>(&object)) {
        state_.Palette = palette->Colors;
    }
}

TColor TDeviceContext::Color(std::uint32_t colorRef) const {
    constexpr std::uint32_t kPaletteIndex = 0x01000000;
    const std::size_t index = colorRef & 0xFFFF;
    if ((colorRef & 0xFF000000) == kPaletteIndex && index < state_.Palette.size()) {
        return state_.Palette[index];
    }
    return ColorRef(colorRef);
}

TPath TDeviceContext::Map(const TPath& logical) const {
    const TXForm t = Transform();
    TPath device = logical;
    for (TPointF& p : device.Points) {
        p = t.Apply(p);
    }
    return device;
}

TPen TDeviceContext::DevicePen() const {
    const TLogPen& log = state_.Pen;
    const double scale = mapper_.LengthScale(state_.Mapping);
    TPen pen;
    pen.Color = log.Color;
    pen.Null = log.Null;
    pen.Width = log.Width == 0 ? 1 : std::max(1.0, Finite(log.Width * scale, 1));
    pen.EndCap = log.EndCap;
    pen.LineJoin = log.LineJoin;
    pen.MiterLimit = state_.MiterLimit;
    if (log.Dash >= 1 && log.Dash <= kPixelDashes.size()) {
        const auto& pattern =
            log.Geometric ? kWidthDashes[log.Dash - 1] : kPixelDashes[log.Dash - 1];
        const double unit = log.Geometric ? pen.Width : 1;
        for (const double length : pattern) {
            if (length > 0) {
                pen.Dashes.push_back(length * unit);
            }
        }
    } else if (log.Dash == PS_ALTERNATE) {
        pen.Dashes = {1, 1};
    } else if (log.Dash == PS_USERSTYLE) {
        const double unit = log.Geometric ? scale : 1;
        for (const double length : log.UserDashes) {
            pen.Dashes.push_back(std::max(0.0, Finite(length * unit, 0)));
        }
    }
    return pen;
}

TBrush TDeviceContext::Painting(const TBrush& brush) const {
    if (!brush.Pattern || brush.Pattern != state_.MonoPattern) {
        return brush;
    }
    auto colored = std::make_shared<TBitmap>(*brush.Pattern);
    auto quad = [](TColor c) { return TRGBQuad{c.Blue, c.Green, c.Red, 0}; };
    colored->SetColors({quad(state_.TextColor), quad(state_.BackColor)});
    TBrush painting = brush;
    painting.Pattern = std::move(colored);
    return painting;
}

void TDeviceContext::Draw(TPath device, bool fill, bool stroke, const TBrush& brush) {
    fill = fill && brush.BrushStyle != TBrush::Style::Null;
    stroke = stroke && !state_.Pen.Null;
    if (device.Empty() || (!fill && !stroke)) {
        return;
    }
    device.Winding = state_.WindingFill;
    TPen pen = DevicePen();
    TBrush paint = Painting(brush);
    // Raster operations that paint one colour, or flip every bit, whatever the pen and brush.
    const std::uint32_t rop = state_.Rop2;
    if (rop == R2_BLACK || rop == R2_WHITE || rop == R2_NOT) {
        const TColor only = rop == R2_BLACK ? TColor{0, 0, 0} : TColor{255, 255, 255};
        pen.Color = only;
        paint = TBrush{};
        paint.Color = only;
    }
    canvas_.SetPen(pen);
    canvas_.SetBrush(paint);
    canvas_.SetBackground(state_.OpaqueBackground, state_.BackColor);
    canvas_.SetMix(rop == R2_XORPEN || rop == R2_NOT ? TMix::Xor
                   : rop == R2_NOP                   ? TMix::Nop
                                                     : TMix::Copy);
    canvas_.DrawPath(device, fill, stroke);
    canvas_.SetMix(TMix::Copy);
}

void TDeviceContext::DrawWithoutOutline(const TPath& device, const TBrush& brush) {
    if (device.Empty() || brush.BrushStyle == TBrush::Style::Null) {
        return;
    }
    TPen none;
    none.Null = true;
    canvas_.SetPen(none);
    canvas_.SetBrush(Painting(brush));
    canvas_.SetBackground(state_.OpaqueBackground, state_.BackColor);
    canvas_.DrawPath(device, true, false);
}

void TDeviceContext::Shape(const TPath& logical, bool fill, bool stroke) {
    if (logical.Empty()) {
        return;
    }
    TPath device = Map(logical);
    if (!buildingPath_) {
        Draw(std::move(device), fill, stroke, state_.Brush);
        return;
    }
    path_.Points.insert(path_.Points.end(), device.Points.begin(), device.Points.end());
    path_.Types.insert(path_.Types.end(), device.Types.begin(), device.Types.end());
    figureOpen_ = false;
}

void TDeviceContext::Continue(const TPath& logical) {
    if (!buildingPath_) {
        Shape(logical, false, true);
        return;
    }
    // The open figure goes on; the move to the current position starts one otherwise.
    const TPath device = Map(logical);
    const std::size_t first = figureOpen_ ? 1 : 0;
    for (std::size_t i = first; i < device.Points.size(); ++i) {
        path_.Points.push_back(device.Points[i]);
        path_.Types.push_back(device.Types[i]);
    }
    figureOpen_ = true;
}

void TDeviceContext::MoveTo(TPointF p) {
    state_.Position = p;
    figureOpen_ = false;
}

void TDeviceContext::LineTo(TPointF p) {
    TPath line;
    line.MoveTo(state_.Position);
    line.LineTo(p);
    Continue(line);
    state_.Position = p;
}

void TDeviceContext::Polyline(const std::vector<TPointF>& points) {
    if (points.size() < 2) {
        return;
    }
    TPath line;
    line.MoveTo(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        line.LineTo(points[i]);
    }
    Shape(line, false, true);
}

void TDeviceContext::PolylineTo(const std::vector<TPointF>& points) {
    if (points.empty()) {
        return;
    }
    TPath line;
    line.MoveTo(state_.Position);
    for (const TPointF& p : points) {
        line.LineTo(p);
    }
    Continue(line);
    state_.Position = points.back();
}

void TDeviceContext::PolyBezier(const std::vector<TPointF>& points, bool fromPosition) {
    std::size_t next = fromPosition ? 0 : 1;
    if (points.size() < next + 3) {
        return;
    }
    TPath curve;
    curve.MoveTo(fromPosition ? state_.Position : points[0]);
    for (; next + 3 <= points.size(); next += 3) {
        curve.BezierTo(points[next], points[next + 1], points[next + 2]);
    }
    if (fromPosition) {
        Continue(curve);
        state_.Position = curve.Points.back();
    } else {
        Shape(curve, false, true);
    }
}

void TDeviceContext::Polygons(const std::vector<std::vector<TPointF>>& polygons) {
    TPath shape;
    for (const auto& polygon : polygons) {
        if (polygon.size() < 2) {
            continue;
        }
        shape.MoveTo(polygon[0]);
        for (std::size_t i = 1; i < polygon.size(); ++i) {
            shape.LineTo(polygon[i]);
        }
        shape.CloseFigure();
    }
    Shape(shape, true, true);
}

void TDeviceContext::Rectangle(const TBox& box) {
    Shape(RectanglePath(box), true, true);
}

void TDeviceContext::RoundRect(const TBox& box, double cornerWidth, double cornerHeight) {
    TPath shape;
    AddRoundRect(shape, box, cornerWidth, cornerHeight);
    Shape(shape, true, true);
}

void TDeviceContext::Ellipse(const TBox& box) {
    TPath shape;
    AddEllipse(shape, box);
    Shape(shape, true, true);
}

void TDeviceContext::Arc(ArcKind kind, const TBox& box, TPointF start, TPointF end) {
    TPath shape;
    AddArc(shape, box, start, end, state_.Clockwise, true);
    switch (kind) {
    case ArcKind::Open:
        Shape(shape, false, true);
        return;
    case ArcKind::Pie:
        shape.LineTo({(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
        break;
    case ArcKind::Chord:
        break;
    }
    shape.CloseFigure();
    Shape(shape, true, true);
}

void TDeviceContext::ArcTo(const TBox& box, TPointF start, TPointF end) {
    TPath line;
    line.MoveTo(state_.Position);
    AddArc(line, box, start, end, state_.Clockwise, false);
    Continue(line);
    state_.Position = line.Points.back();
}

void TDeviceContext::AngleArc(TPointF centre, double radius, double startDegrees,
                              double sweepDegrees) {
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees)) {
        return;
    }
    const double from = startDegrees * std::numbers::pi / 180;
    const double to = (startDegrees + sweepDegrees) * std::numbers::pi / 180;
    auto on = [&](double angle) {
        return TPointF{centre.X + radius * std::cos(angle), centre.Y - radius * std::sin(angle)};
    };
    const TBox box{centre.X - radius, centre.Y - radius, centre.X + radius, centre.Y + radius};
    const bool clockwise = state_.Clockwise;
    state_.Clockwise = sweepDegrees < 0;
    ArcTo(box, on(from), on(to));
    state_.Clockwise = clockwise;
}

void TDeviceContext::PolyDraw(const std::vector<TPointF>& points,
                              const std::vector<std::uint8_t>& types) {
    TPath path;
    path.MoveTo(state_.Position);
    for (std::size_t i = 0; i < points.size() && i < types.size(); ++i) {
        const auto type = static_cast<std::uint8_t>(types[i] & ~TPath::Close);
        if (type == TPath::Bezier && i + 2 < points.size()) {
            path.BezierTo(points[i], points[i + 1], points[i + 2]);
            i += 2;
        } else if (type == TPath::Move) {
            path.MoveTo(points[i]);
        } else {
            path.LineTo(points[i]);
        }
        if ((types[i] & TPath::Close) != 0) {
            path.CloseFigure();
        }
    }
    Continue(path);
    state_.Position = path.Points.back();
}

void TDeviceContext::SetPixel(TPointF p, TColor color) {
    const TPointF at = Transform().Apply(p);
    if (!std::isfinite(at.X) || !std::isfinite(at.Y)) {
        return;
    }
    TBrush fill;
    fill.Color = color;
    // A point a rounding error short of a pixel's corner belongs to that pixel.
    constexpr double kSlack = 1e-6;
    const double x = std::floor(at.X + kSlack);
    const double y = std::floor(at.Y + kSlack);
    TPath pixel;
    AddRectangle(pixel, {x, y, x + 1, y + 1});
    DrawWithoutOutline(pixel, fill);
}

void TDeviceContext::BeginPath() {
    path_ = {};
    buildingPath_ = true;
    figureOpen_ = false;
}

void TDeviceContext::EndPath() {
    buildingPath_ = false;
}

void TDeviceContext::AbortPath() {
    path_ = {};
    buildingPath_ = false;
}

void TDeviceContext::CloseFigure() {
    if (buildingPath_) {
        path_.CloseFigure();
        figureOpen_ = false;
    }
}

void TDeviceContext::FillPath(bool fill, bool stroke) {
    if (buildingPath_) {
        return; // a path is used only once it is finished
    }
    Draw(std::move(path_), fill, stroke, state_.Brush);
    path_ = {};
}

void TDeviceContext::SelectClipPath(TClipMode mode) {
    if (buildingPath_) {
        return;
    }
    path_.Winding = state_.WindingFill;
    canvas_.Clip(path_, mode);
    path_ = {};
}

void TDeviceContext::ClipBox(const TBox& box, TClipMode mode) {
    canvas_.Clip(Map(RectanglePath(box)), mode);
}

TPath TDeviceContext::RegionPath(const TRegion& region) {
    TPath path;
    for (const TBox& box : region.Rects) {
        AddRectangle(path, box);
    }
    path.Winding = true;
    return path;
}

void TDeviceContext::ClipRegion(const TRegion& region, TClipMode mode) {
    TPath device = Map(RegionPath(region));
    device.Winding = true;
    canvas_.Clip(device, mode);
}

void TDeviceContext::ClipDeviceRects(const std::vector<TBox>& rects, TClipMode mode) {
    TPath device = RegionPath({rects});
    for (TPointF& p : device.Points) {
        p = mapper_.ToTarget(p);
    }
    canvas_.Clip(device, mode);
}

void TDeviceContext::ResetClip() {
    canvas_.ResetClip();
}

void TDeviceContext::Text(TPointF reference, const TDecodedText& text,
                          const std::vector<double>& unitAdvances,
                          const std::optional<TBox>& clip) {
    const TXForm t = Transform();
    TFont font = state_.Font;
    if (!text.Face.empty()) {
        font.Face = text.Face;
    }
    const double height = Finite(std::abs(font.Height) * mapper_.HeightScale(state_.Mapping), 0);
    font.CellHeight = font.Height > 0;
    font.Height = height > 0 ? height : kDefaultFontHeight;
    // A turning world transform turns the text with it.
    const TXForm& world = state_.Mapping.World;
    font.AngleDegrees += std::atan2(-world.M12, world.M11) * 180 / std::numbers::pi;

    const double widthScale = Finite(mapper_.WidthScale(state_.Mapping), 0);
    font.Width = Finite(font.Width * widthScale, 0);
    std::vector<double> deviceAdvances;
    for (const double advance : PerCharacter(unitAdvances, text.Units)) {
        deviceAdvances.push_back(advance * widthScale);
    }
    const TPointF origin = t.Apply(state_.UpdateCurrentPosition ? state_.Position : reference);

    canvas_.SetFont(font);
    canvas_.SetTextColor(state_.TextColor);
    canvas_.SetBackground(state_.OpaqueBackground, state_.BackColor);
    if (clip) {
        canvas_.Save();
        canvas_.Clip(Map(RectanglePath(*clip)), TClipMode::Intersect);
    }
    const double advance = canvas_.TextOut(origin, text.Utf8, deviceAdvances, state_.TextAlign);
    if (clip) {
        canvas_.Restore();
    }
    if (!state_.UpdateCurrentPosition) {
        return;
    }
    // Left-aligned text moves the position to its end, right-aligned text to its start.
    const double along = state_.TextAlign.Across == TTextAlign::Horizontal::Left    ? advance
                         : state_.TextAlign.Across == TTextAlign::Horizontal::Right ? -advance
                                                                                    : 0;
    const double angle = font.AngleDegrees * std::numbers::pi / 180;
    const TPointF end{origin.X + along * std::cos(angle), origin.Y - along * std::sin(angle)};
    const TPointF logicalEnd = t.Inverse().Apply(end);
    if (std::isfinite(logicalEnd.X) && std::isfinite(logicalEnd.Y)) {
        state_.Position = logicalEnd;
    }
}

void TDeviceContext::FillBackground(const TBox& box) {
    if (box.Right == box.Left || box.Bottom == box.Top) {
        return;
    }
    TBrush fill;
    fill.Color = state_.BackColor;
    DrawWithoutOutline(Map(RectanglePath(box)), fill);
}

void TDeviceContext::FillBox(const TBox& box, const TBrush& brush) {
    DrawWithoutOutline(Map(RectanglePath(box)), brush);
}

void TDeviceContext::FillRegion(const TRegion& region, const TBrush& brush) {
    TPath device = Map(RegionPath(region));
    device.Winding = true;
    DrawWithoutOutline(device, brush);
}

void TDeviceContext::FillPolygon(const std::vector<TPointF>& points, const TBrush& brush) {
    if (points.empty()) {
        return;
    }
    TPath shape;
    shape.MoveTo(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        shape.LineTo(points[i]);
    }
    shape.CloseFigure();
    DrawWithoutOutline(Map(shape), brush);
}

void TDeviceContext::FrameRegion(const TRegion& region, const TBrush& brush, double width,
                                 double height) {
    TRegion frame;
    for (const TBox& box : region.Rects) {
        const double w = std::min(std::abs(width), std::abs(box.Right - box.Left) / 2);
        const double h = std::min(std::abs(height), std::abs(box.Bottom - box.Top) / 2);
        frame.Rects.push_back({box.Left, box.Top, box.Right, box.Top + h});
        frame.Rects.push_back({box.Left, box.Bottom - h, box.Right, box.Bottom});
        frame.Rects.push_back({box.Left, box.Top + h, box.Left + w, box.Bottom - h});
        frame.Rects.push_back({box.Right - w, box.Top + h, box.Right, box.Bottom - h});
    }
    FillRegion(frame, brush);
}

void TDeviceContext::InvertRegion(const TRegion& region) {
    TBrush white;
    canvas_.SetMix(TMix::Xor);
    FillRegion(region, white);
    canvas_.SetMix(TMix::Copy);
}

void TDeviceContext::AlphaBitmap(TPointF corner, TPointF size, const TBitmap& bitmap) {
    const TXForm t = Transform();
    const TPointF a = t.Apply(corner);
    const TPointF b = t.Apply({corner.X + size.X, corner.Y + size.Y});
    if (t.M12 != 0 || t.M21 != 0 || !std::isfinite(a.X) || !std::isfinite(a.Y) ||
        !std::isfinite(b.X) || !std::isfinite(b.Y)) {
        return;
    }
    auto pixel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9))); };
    const TRect dest{pixel(std::min(a.X, b.X)), pixel(std::min(a.Y, b.Y)),
                     pixel(std::max(a.X, b.X)), pixel(std::max(a.Y, b.Y))};
    canvas_.StretchDrawAlpha(dest, bitmap);
}

void TDeviceContext::Bitmap(TPointF corner, TPointF size, const TBitmap& bitmap, TMix mix) {
    canvas_.SetMix(mix);
    BitmapOn(corner, {corner.X + size.X, corner.Y}, {corner.X, corner.Y + size.Y}, bitmap);
    canvas_.SetMix(TMix::Copy);
}

void TDeviceContext::BitmapOn(TPointF topLeft, TPointF topRight, TPointF bottomLeft,
                              const TBitmap& bitmap) {
    const TXForm t = Transform();
    const TPointF corners[] = {t.Apply(topLeft), t.Apply(topRight), t.Apply(bottomLeft)};
    for (const TPointF p : corners) {
        if (!std::isfinite(p.X) || !std::isfinite(p.Y)) {
            return;
        }
    }
    canvas_.DrawBitmap(corners[0], corners[1], corners[2], bitmap);
}

} // namespace quarnel::metafile
