// SPDX-License-Identifier: MIT
// Where graphics draw themselves. The user interface implements it; the picture pipeline only
// calls it. Coordinates are device pixels.
#pragma once

#include "imaging/Types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

class TBitmap;

struct TPen {
    enum class Cap { Round, Square, Flat };
    enum class Join { Round, Bevel, Miter };
    TColor Color;
    std::uint8_t Alpha = 255; // 0: fully transparent
    double Width = 1;
    bool Null = false;          // draws nothing
    std::vector<double> Dashes; // on and off lengths in pixels, from the line's start; empty: solid
    Cap EndCap = Cap::Round;
    Join LineJoin = Join::Round;
    double MiterLimit = 10;
};

struct TBrush {
    enum class Style { Solid, Null, Hatched, Pattern };
    TColor Color{255, 255, 255};
    std::uint8_t Alpha = 255; // of the colour, for solid and hatched brushes
    Style BrushStyle = Style::Solid;
    int Hatch = 0;                          // the metafile hatch index when hatched
    std::shared_ptr<const TBitmap> Pattern; // tiled from the device origin, unscaled
};

struct TFont {
    std::string Face;
    double Height = 12;      // pixels
    bool CellHeight = false; // Height is the whole cell, internal leading included, not the em
    double Width = 0;        // average character width in pixels; 0: the face's own
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    double AngleDegrees = 0; // counter-clockwise
};

// The point at t (0 to 1) of the cubic Bézier curve from p0 to p3 drawn by p1 and p2.
inline TPointF BezierPoint(TPointF p0, TPointF p1, TPointF p2, TPointF p3, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.X + b * p1.X + c * p2.X + d * p3.X, a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y};
}

// Figures of lines and cubic Bézier curves: a figure begins at a move, and is closed when its
// last point says so.
struct TPath {
    enum Type : std::uint8_t { Line = 2, Bezier = 4, Move = 6 };
    static constexpr std::uint8_t Close = 1;

    std::vector<TPointF> Points;
    // One per point: Line, Bezier (three in a row) or Move, | Close.
    std::vector<std::uint8_t> Types;
    bool Winding = false; // fill rule: winding, or alternate

    void MoveTo(TPointF p) { Add(p, Move); }
    void LineTo(TPointF p) { Add(p, Line); }
    void BezierTo(TPointF c1, TPointF c2, TPointF end) {
        Add(c1, Bezier);
        Add(c2, Bezier);
        Add(end, Bezier);
    }
    void CloseFigure() {
        if (!Types.empty()) {
            Types.back() |= Close;
        }
    }
    bool Empty() const { return Points.empty(); }

private:
    void Add(TPointF p, Type type) {
        Points.push_back(p);
        Types.push_back(type);
    }
};

struct TTextAlign {
    enum class Horizontal { Left, Center, Right };
    enum class Vertical { Top, Baseline, Bottom };
    Horizontal Across = Horizontal::Left;
    Vertical Down = Vertical::Top;
};

// How pens and brushes meet what is already there: they cover it, flip its colour bits by
// theirs (twice gives it back, where nothing was there too), or leave it. Bitmaps may also and or
// or their bits with it (a mask, then an icon's colours).
enum class TMix { Copy, Xor, Nop, And, Or };

enum class TClipMode { Replace, Intersect, Union, Xor, Difference };

class Canvas {
public:
    virtual ~Canvas() = default;

    // The bitmap stretched onto dest, opaque, rows and columns dropped or repeated.
    virtual void StretchDraw(const TRect& dest, const TBitmap& bitmap) = 0;
    // A 32-bit bitmap whose fourth byte is straight alpha, stretched onto dest.
    virtual void StretchDrawAlpha(const TRect& dest, const TBitmap& bitmap) = 0;
    // The bitmap opaque on the parallelogram where its top left, top right and bottom left
    // corners land on the given points: mirrored or turned as they say.
    virtual void DrawBitmap(TPointF topLeft, TPointF topRight, TPointF bottomLeft,
                            const TBitmap& bitmap) = 0;
    // The same for a 32-bit bitmap whose fourth byte is straight alpha; a canvas that cannot
    // blend draws it opaque.
    virtual void DrawBitmapAlpha(TPointF topLeft, TPointF topRight, TPointF bottomLeft,
                                 const TBitmap& bitmap) {
        DrawBitmap(topLeft, topRight, bottomLeft, bitmap);
    }

    virtual void SetPen(const TPen& pen) = 0;
    virtual void SetBrush(const TBrush& brush) = 0;
    virtual void SetFont(const TFont& font) = 0;
    // Text is opaque in the colour set, until SetTextAlpha (which a canvas that cannot blend
    // passes over) makes it translucent.
    virtual void SetTextColor(TColor color) = 0;
    virtual void SetTextAlpha(std::uint8_t alpha) { (void)alpha; }
    // Opaque backgrounds in the given colour behind text, hatches and dashes, or transparent ones.
    virtual void SetBackground(bool opaque, TColor color) = 0;
    virtual void SetMix(TMix mix) = 0;

    // Filled with the brush (every figure closed) and stroked with the pen, as asked.
    virtual void DrawPath(const TPath& path, bool fill, bool stroke) = 0;
    // UTF-8 text placed by align around the reference point, along the font's angle. advances,
    // when there are any, are the distances from each character to the next. Returns the
    // distance from the text's start to its end.
    virtual double TextOut(TPointF reference, const std::string& text,
                           std::span<const double> advances, TTextAlign align) = 0;

    // Later drawing stays inside the clip region, which starts as everything; the path changes
    // it by the mode. Save and Restore keep and bring back the clip region.
    virtual void Clip(const TPath& path, TClipMode mode) = 0;
    virtual void ResetClip() = 0;
    virtual void Save() = 0;
    virtual void Restore() = 0;
};

} // namespace quarnel
