// Where graphics draw themselves. The user interface implements it; the picture pipeline only
// calls it. Coordinates are device pixels.
#pragma once

#include "imaging/Types.h"

#include <span>
#include <string>
#include <vector>

namespace quarnel {

class TBitmap;

struct TPen {
    enum class Style { Solid, Dash, Dot, DashDot, DashDotDot, Null };
    TColor Color;
    double Width = 1;
    Style PenStyle = Style::Solid;
};

struct TBrush {
    enum class Style { Solid, Null, Hatched };
    TColor Color{255, 255, 255};
    Style BrushStyle = Style::Solid;
    int Hatch = 0; // the metafile hatch index when hatched
};

struct TFont {
    std::string Face;
    double Height = 12; // pixels, character height
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    double AngleDegrees = 0; // counter-clockwise
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // The bitmap stretched onto dest, opaque, rows and columns dropped or repeated.
    virtual void StretchDraw(const TRect& dest, const TBitmap& bitmap) = 0;
    // A 32-bit bitmap whose fourth byte is straight alpha, stretched onto dest.
    virtual void StretchDrawAlpha(const TRect& dest, const TBitmap& bitmap) = 0;

    virtual void SetPen(const TPen& pen) = 0;
    virtual void SetBrush(const TBrush& brush) = 0;
    virtual void SetFont(const TFont& font) = 0;
    virtual void SetTextColor(TColor color) = 0;
    // Opaque text backgrounds in the given colour, or transparent ones.
    virtual void SetBackground(bool opaque, TColor color) = 0;

    virtual void Polyline(std::span<const TPointF> points) = 0;
    // Filled with the brush and outlined with the pen; alternate or winding fill.
    virtual void PolyPolygon(std::span<const std::vector<TPointF>> polygons, bool winding) = 0;
    // UTF-8 text with its reference point at the top left of the first character cell.
    virtual void TextOut(TPointF origin, const std::string& text) = 0;
};

} // namespace quarnel
