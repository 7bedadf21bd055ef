// SPDX-License-Identifier: MIT
// A canvas that keeps every drawing call, with the state in force when it was made.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"

#include <memory>
#include <string>
#include <vector>

namespace quarnel::test {

struct CanvasCall {
    enum class Kind {
        StretchDraw,
        StretchDrawAlpha,
        DrawBitmap,
        DrawBitmapAlpha,
        Path,
        TextOut,
        Clip,
        ResetClip,
        Save,
        Restore
    };
    Kind What;
    TRect Dest;                            // stretched bitmaps
    TPointF Corners[3];                    // placed bitmaps: top left, top right, bottom left
    std::shared_ptr<const TBitmap> Bitmap; // shares the drawn bitmap's pixels
    TPath Path;                            // paths and clips
    // The path's figures with curves flattened, and whether each is closed.
    std::vector<std::vector<TPointF>> Points;
    std::vector<bool> Closed;
    bool Fill = false;
    bool Stroke = false;
    TClipMode ClipMode = TClipMode::Replace;
    TPointF Origin; // text
    std::string Text;
    std::vector<double> Advances;
    TTextAlign Align;
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TColor TextColor;
    std::uint8_t TextAlpha = 255;
    bool OpaqueBackground = false;
    TColor BackColor;
    TMix Mix = TMix::Copy;
};

// Text advances by the given advances, or half the font's height per byte without them.
class RecordingCanvas final : public Canvas {
public:
    void StretchDraw(const TRect& dest, const TBitmap& bitmap) override;
    void StretchDrawAlpha(const TRect& dest, const TBitmap& bitmap) override;
    void DrawBitmap(TPointF topLeft, TPointF topRight, TPointF bottomLeft,
                    const TBitmap& bitmap) override;
    void DrawBitmapAlpha(TPointF topLeft, TPointF topRight, TPointF bottomLeft,
                         const TBitmap& bitmap) override;
    void SetPen(const TPen& pen) override { pen_ = pen; }
    void SetBrush(const TBrush& brush) override { brush_ = brush; }
    void SetFont(const TFont& font) override { font_ = font; }
    void SetTextColor(TColor color) override {
        textColor_ = color;
        textAlpha_ = 255;
    }
    void SetTextAlpha(std::uint8_t alpha) override { textAlpha_ = alpha; }
    void SetBackground(bool opaque, TColor color) override {
        opaque_ = opaque;
        backColor_ = color;
    }
    void SetMix(TMix mix) override { mix_ = mix; }
    void DrawPath(const TPath& path, bool fill, bool stroke) override;
    double TextOut(TPointF reference, const std::string& text, std::span<const double> advances,
                   TTextAlign align) override;
    void Clip(const TPath& path, TClipMode mode) override;
    void ResetClip() override { Record(CanvasCall::Kind::ResetClip); }
    void Save() override { Record(CanvasCall::Kind::Save); }
    void Restore() override { Record(CanvasCall::Kind::Restore); }

    const std::vector<CanvasCall>& Calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<CanvasCall> CallsOf(CanvasCall::Kind kind) const;
    // The paths drawn: stroked only, or filled (and maybe stroked).
    std::vector<CanvasCall> Lines() const;
    std::vector<CanvasCall> Fills() const;

private:
    CanvasCall& Record(CanvasCall::Kind kind);
    void RecordPlaced(CanvasCall::Kind kind, TPointF topLeft, TPointF topRight, TPointF bottomLeft,
                      const TBitmap& bitmap);

    std::vector<CanvasCall> calls_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TColor textColor_;
    std::uint8_t textAlpha_ = 255;
    bool opaque_ = false;
    TColor backColor_;
    TMix mix_ = TMix::Copy;
};

} // namespace quarnel::test
