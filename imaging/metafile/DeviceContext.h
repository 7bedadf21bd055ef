// The drawing state that a metafile's records change, its object table, and the drawing calls
// that turn logical shapes into Canvas calls.
#pragma once

#include "imaging/Canvas.h"
#include "imaging/metafile/Curves.h"
#include "imaging/metafile/Mapping.h"

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

namespace quarnel::metafile {

// Pen widths and font heights in logical units, scaled when used.
struct TLogPen {
    TPen Pen;
    bool Cosmetic = false; // always one pixel wide
};
// Objects the player does not draw with still take their place in the table.
struct TOtherObject {};
using TGdiObject = std::variant<TLogPen, TBrush, TFont, TOtherObject>;

// Handles in a metafile's object table, at most capacity of them.
class TObjectTable {
public:
    explicit TObjectTable(std::size_t capacity) : capacity_(capacity) {}

    // At the given index (enhanced metafiles name it); false when out of range.
    bool Put(std::size_t index, TGdiObject object);
    // At the lowest free index (Windows metafiles); false when the table is full.
    bool Add(TGdiObject object);
    const TGdiObject* Get(std::size_t index) const;
    void Remove(std::size_t index);

private:
    std::size_t capacity_;
    std::size_t firstFree_ = 0; // no free slot below this
    std::vector<std::optional<TGdiObject>> slots_;
};

enum class TextVertical { Top, Baseline, Bottom };

struct TDrawingState {
    TMapping Mapping;
    TLogPen Pen{TPen{}, true};
    TBrush Brush{};
    TFont Font{"", 0};
    TColor TextColor{0, 0, 0};
    TColor BackColor{255, 255, 255};
    bool OpaqueBackground = true;
    bool WindingFill = false;
    bool Clockwise = false;
    bool UpdateCurrentPosition = false;
    TextVertical TextAlign = TextVertical::Top;
    TPointF Position{0, 0};
};

class TDeviceContext {
public:
    TDeviceContext(Canvas& canvas, const TCoordinateMapper& mapper, TMapping initial);

    TDrawingState& State() { return state_; }
    void Save();
    // relative < 0 counts back from the newest saved state, > 0 names one from the oldest.
    void Restore(int which);
    void Select(const TGdiObject& object);

    void MoveTo(TPointF p) { state_.Position = p; }
    void LineTo(TPointF p);
    void Polyline(const std::vector<TPointF>& points);
    void Polygons(const std::vector<std::vector<TPointF>>& polygons);
    void Rectangle(const TBox& box);
    void RoundRect(const TBox& box, double cornerWidth, double cornerHeight);
    void Ellipse(const TBox& box);
    enum class ArcKind { Open, Chord, Pie };
    void Arc(ArcKind kind, const TBox& box, TPointF start, TPointF end);
    // A line from the current position to the arc's start, the arc, and the position at its end.
    void ArcTo(const TBox& box, TPointF start, TPointF end);
    // Cubic Bézier curves: from the current position when fromPosition, else from the first point.
    void PolyBezier(const std::vector<TPointF>& points, bool fromPosition);
    // Lines from the current position through the points, which ends at the last one.
    void PolylineTo(const std::vector<TPointF>& points);
    void Text(TPointF reference, const std::string& utf8);
    // The box filled with the background colour, without an outline (opaque text cells).
    void FillBackground(const TBox& box);
    // The bitmap stretched onto the logical rectangle from corner to corner + size.
    void Bitmap(TPointF corner, TPointF size, const TBitmap& bitmap);

private:
    TPointF Map(TPointF p) const { return mapper_.Map(state_.Mapping, p); }
    std::vector<TPointF> Map(const std::vector<TPointF>& points) const;
    TPen DevicePen() const;

    Canvas& canvas_;
    const TCoordinateMapper& mapper_;
    TDrawingState state_;
    std::vector<TDrawingState> saved_;
};

} // namespace quarnel::metafile
