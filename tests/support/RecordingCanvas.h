// A canvas that keeps every drawing call, with the state in force when it was made.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"

#include <memory>
#include <string>
#include <vector>

namespace quarnel::test {

struct CanvasCall {
    enum class Kind { StretchDraw, StretchDrawAlpha, Polyline, PolyPolygon, TextOut };
    Kind What;
    TRect Dest;                               // bitmaps
    std::shared_ptr<const TBitmap> Bitmap;    // shares the drawn bitmap's pixels
    std::vector<std::vector<TPointF>> Points; // one line, or the polygons
    bool Winding = false;
    TPointF Origin; // text
    std::string Text;
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TColor TextColor;
    bool OpaqueBackground = false;
    TColor BackColor;
};

class RecordingCanvas final : public Canvas {
public:
    void StretchDraw(const TRect& dest, const TBitmap& bitmap) override;
    void StretchDrawAlpha(const TRect& dest, const TBitmap& bitmap) override;
    void SetPen(const TPen& pen) override { pen_ = pen; }
    void SetBrush(const TBrush& brush) override { brush_ = brush; }
    void SetFont(const TFont& font) override { font_ = font; }
    void SetTextColor(TColor color) override { textColor_ = color; }
    void SetBackground(bool opaque, TColor color) override {
        opaque_ = opaque;
        backColor_ = color;
    }
    void Polyline(std::span<const TPointF> points) override;
    void PolyPolygon(std::span<const std::vector<TPointF>> polygons, bool winding) override;
    void TextOut(TPointF origin, const std::string& text) override;

    const std::vector<CanvasCall>& Calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<CanvasCall> CallsOf(CanvasCall::Kind kind) const;

private:
    CanvasCall& Record(CanvasCall::Kind kind);

    std::vector<CanvasCall> calls_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TColor textColor_;
    bool opaque_ = false;
    TColor backColor_;
};

} // namespace quarnel::test
