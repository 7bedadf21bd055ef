// SPDX-License-Identifier: MIT
// The drawing state that a metafile's records change, its object table, and the drawing calls
// that turn logical shapes into Canvas calls. Like a device context, it maps every point to the
// device when it is given: paths are kept and clip regions set in device pixels.
#pragma once

#include "imaging/Canvas.h"
#include "pictures/metafile/Curves.h"
#include "pictures/metafile/Mapping.h"
#include "pictures/metafile/TextDecoding.h"

#include "imaging/Bitmap.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace quarnel::metafile {

inline constexpr std::uint32_t PS_USERSTYLE = 7;
inline constexpr std::uint32_t PS_ALTERNATE = 8;

// Widths and dash lengths in logical units, scaled when used.
struct TLogPen {
    TColor Color;
    double Width = 0; // 0: one pixel wide whatever the mapping
    bool Null = false;
    // Dash style: PS_SOLID to PS_DASHDOTDOT, PS_USERSTYLE or PS_ALTERNATE.
    std::uint32_t Dash = 0;
    std::vector<double> UserDashes;
    bool Geometric = false; // dashes that grow with the width
    TPen::Cap EndCap = TPen::Cap::Round;
    TPen::Join LineJoin = TPen::Join::Round;
};
// Rectangles in logical units.
struct TRegion {
    std::vector<TBox> Rects;
};
// A monochrome pattern brush: its 0 bits paint in the text colour and its 1 bits in the
// background colour of the moment it paints. The pattern is black on white.
struct TMonoBrush {
    std::shared_ptr<const TBitmap> Pattern;
};
// A logical palette: colours that a COLORREF of the form 0x01000000 | index names.
struct TPalette {
    std::vector<TColor> Colors;
};
// Objects the player does not draw with still take their place in the table.
struct TOtherObject {};
// A font, its height in logical units (negative for the em, positive for the whole cell), and
// the character set (lfCharSet) its 8-bit text is written in.
struct TLogFont {
    TFont Font;
    std::uint8_t CharSet = 0;
};
using TGdiObject =
    std::variant<TLogPen, TBrush, TMonoBrush, TLogFont, TRegion, TPalette, TOtherObject>;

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

struct TDrawingState {
    TMapping Mapping;
    TLogPen Pen{};
    TBrush Brush{};
    std::shared_ptr<const TBitmap> MonoPattern; // the brush's pattern when it is a TMonoBrush
    TFont Font{"", 0};
    std::uint8_t CharSet = 0;
    TColor TextColor{0, 0, 0};
    TColor BackColor{255, 255, 255};
    std::vector<TColor> Palette;
    bool OpaqueBackground = true;
    bool WindingFill = false;
    bool Clockwise = false;
    bool UpdateCurrentPosition = false;
    TTextAlign TextAlign;
    double MiterLimit = 10;
    std::uint32_t Rop2 = 13; // R2_COPYPEN
    TPointF Position{0, 0};
};

class TDeviceContext {
public:
    TDeviceContext(Canvas& canvas, const TCoordinateMapper& mapper, TMapping initial);
    ~TDeviceContext();
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    TDrawingState& State() { return state_; }
    void Save();
    // relative < 0 counts back from the newest saved state, > 0 names one from the oldest.
    void Restore(int which);
    void Select(const TGdiObject& object);
    // A COLORREF's colour: its red, green and blue, or the selected palette's entry it names.
    TColor Color(std::uint32_t colorRef) const;

    // Shapes: drawn at once, or added to the path while one is being built.
    void MoveTo(TPointF p);
    void LineTo(TPointF p);
    void Polyline(const std::vector<TPointF>& points);
    // Lines from the current position through the points, which ends at the last one.
    void PolylineTo(const std::vector<TPointF>& points);
    // Cubic Bézier curves: from the current position when fromPosition, else from the first point.
    void PolyBezier(const std::vector<TPointF>& points, bool fromPosition);
    void Polygons(const std::vector<std::vector<TPointF>>& polygons);
    void Rectangle(const TBox& box);
    void RoundRect(const TBox& box, double cornerWidth, double cornerHeight);
    void Ellipse(const TBox& box);
    enum class ArcKind { Open, Chord, Pie };
    void Arc(ArcKind kind, const TBox& box, TPointF start, TPointF end);
    // A line from the current position to the arc's start, the arc, and the position at its end.
    void ArcTo(const TBox& box, TPointF start, TPointF end);
    // The same along a circle, from the start angle through the sweep (degrees, counter-clockwise).
    void AngleArc(TPointF centre, double radius, double startDegrees, double sweepDegrees);
    // Lines and curves from the current position, each point's type a TPath type (| Close).
    void PolyDraw(const std::vector<TPointF>& points, const std::vector<std::uint8_t>& types);
    // The device pixel under the point, in the colour.
    void SetPixel(TPointF p, TColor color);

    // Paths: the shapes between BeginPath and EndPath make a path, which the next fill, stroke
    // or clip uses up.
    void BeginPath();
    void EndPath();
    void AbortPath();
    void CloseFigure();
    void FillPath(bool fill, bool stroke);
    void SelectClipPath(TClipMode mode);

    // Clipping by logical rectangles, by rectangles in the recording device's pixels, or back to
    // none.
    void ClipBox(const TBox& box, TClipMode mode);
    void ClipRegion(const TRegion& region, TClipMode mode);
    void ClipDeviceRects(const std::vector<TBox>& rects, TClipMode mode);
    void ResetClip();

    // Text at the reference point (or the current position), placed by the text alignment.
    // unitAdvances: logical distances from each code unit of the record to the next, or none.
    // clip: the rectangle that the text is cut to, if any.
    void Text(TPointF reference, const TDecodedText& text, const std::vector<double>& unitAdvances,
              const std::optional<TBox>& clip);
    // The box filled with the background colour, without an outline (opaque text cells).
    void FillBackground(const TBox& box);
    // The box or the region filled with a brush, without an outline.
    void FillBox(const TBox& box, const TBrush& brush);
    void FillRegion(const TRegion& region, const TBrush& brush);
    void FillPolygon(const std::vector<TPointF>& points, const TBrush& brush);
    // The region's rectangles framed with the brush, strips of the given logical width and
    // height.
    void FrameRegion(const TRegion& region, const TBrush& brush, double width, double height);
    // Every colour bit under the region flipped.
    void InvertRegion(const TRegion& region);
    // A 32-bit bitmap whose fourth byte is straight alpha on the logical rectangle; drawn only
    // where the mapping keeps rectangles upright.
    void AlphaBitmap(TPointF corner, TPointF size, const TBitmap& bitmap);
    // The bitmap stretched onto the logical rectangle from corner to corner + size; a negative
    // size mirrors it.
    void Bitmap(TPointF corner, TPointF size, const TBitmap& bitmap, TMix mix = TMix::Copy);
    // The bitmap on the logical parallelogram where its top left, top right and bottom left
    // corners land on the given points.
    void BitmapOn(TPointF topLeft, TPointF topRight, TPointF bottomLeft, const TBitmap& bitmap);

private:
    TXForm Transform() const { return mapper_.Transform(state_.Mapping); }
    TPath Map(const TPath& logical) const;
    TPen DevicePen() const;
    // The brush as it paints now: a monochrome pattern in the text and background colours.
    TBrush Painting(const TBrush& brush) const;
    // A finished shape in logical coordinates: drawn, or added to the path being built.
    void Shape(const TPath& logical, bool fill, bool stroke);
    // Lines and curves from the current position: drawn, or added to the path's open figure.
    void Continue(const TPath& logical);
    void Draw(TPath device, bool fill, bool stroke, const TBrush& brush);
    void DrawWithoutOutline(const TPath& device, const TBrush& brush);
    static TPath RegionPath(const TRegion& region);

    Canvas& canvas_;
    const TCoordinateMapper& mapper_;
    TDrawingState state_;
    std::vector<TDrawingState> saved_;
    // The path in device pixels: being built, or finished and waiting to be used.
    TPath path_;
    bool buildingPath_ = false;
    bool figureOpen_ = false;
};

} // namespace quarnel::metafile
