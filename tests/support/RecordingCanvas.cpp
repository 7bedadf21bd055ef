#include "tests/support/RecordingCanvas.h"

namespace quarnel::test {

CanvasCall& RecordingCanvas::Record(CanvasCall::Kind kind) {
    CanvasCall& call = calls_.emplace_back();
    call.What = kind;
    call.Pen = pen_;
    call.Brush = brush_;
    call.Font = font_;
    call.TextColor = textColor_;
    call.OpaqueBackground = opaque_;
    call.BackColor = backColor_;
    return call;
}

void RecordingCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
    CanvasCall& call = Record(CanvasCall::Kind::StretchDraw);
    call.Dest = dest;
    call.Bitmap = std::make_shared<const TBitmap>(bitmap);
}

void RecordingCanvas::StretchDrawAlpha(const TRect& dest, const TBitmap& bitmap) {
    CanvasCall& call = Record(CanvasCall::Kind::StretchDrawAlpha);
    call.Dest = dest;
    call.Bitmap = std::make_shared<const TBitmap>(bitmap);
}

void RecordingCanvas::Polyline(std::span<const TPointF> points) {
    Record(CanvasCall::Kind::Polyline).Points.emplace_back(points.begin(), points.end());
}

void RecordingCanvas::PolyPolygon(std::span<const std::vector<TPointF>> polygons, bool winding) {
    CanvasCall& call = Record(CanvasCall::Kind::PolyPolygon);
    call.Points.assign(polygons.begin(), polygons.end());
    call.Winding = winding;
}

void RecordingCanvas::TextOut(TPointF origin, const std::string& text) {
    CanvasCall& call = Record(CanvasCall::Kind::TextOut);
    call.Origin = origin;
    call.Text = text;
}

std::vector<CanvasCall> RecordingCanvas::CallsOf(CanvasCall::Kind kind) const {
    std::vector<CanvasCall> found;
    for (const CanvasCall& call : calls_) {
        if (call.What == kind) {
            found.push_back(call);
        }
    }
    return found;
}

} // namespace quarnel::test
