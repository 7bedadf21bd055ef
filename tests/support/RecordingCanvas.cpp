// SPDX-License-Identifier: MIT
#include "tests/support/RecordingCanvas.h"

namespace quarnel::test {
namespace {

constexpr int kStepsPerCurve = 16;

void Flatten(const TPath& path, CanvasCall& call) {
    for (std::size_t i = 0; i < path.Points.size(); ++i) {
        const std::uint8_t type = path.Types[i] & ~TPath::Close;
        if (type == TPath::Move || call.Points.empty()) {
            call.Points.emplace_back();
            call.Closed.push_back(false);
        }
        auto& figure = call.Points.back();
        if (type == TPath::Bezier && i + 2 < path.Points.size() && !figure.empty()) {
            const TPointF start = figure.back();
            for (int step = 1; step <= kStepsPerCurve; ++step) {
                figure.push_back(BezierPoint(start, path.Points[i], path.Points[i + 1],
                                             path.Points[i + 2],
                                             static_cast<double>(step) / kStepsPerCurve));
            }
            i += 2;
        } else {
            figure.push_back(path.Points[i]);
        }
        if ((path.Types[i] & TPath::Close) != 0) {
            call.Closed.back() = true;
        }
    }
}

} // namespace

CanvasCall& RecordingCanvas::Record(CanvasCall::Kind kind) {
    CanvasCall& call = calls_.emplace_back();
    call.What = kind;
    call.Pen = pen_;
    call.Brush = brush_;
    call.Font = font_;
    call.TextColor = textColor_;
    call.TextAlpha = textAlpha_;
    call.OpaqueBackground = opaque_;
    call.BackColor = backColor_;
    call.Mix = mix_;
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

void RecordingCanvas::DrawBitmap(TPointF topLeft, TPointF topRight, TPointF bottomLeft,
                                 const TBitmap& bitmap) {
    RecordPlaced(CanvasCall::Kind::DrawBitmap, topLeft, topRight, bottomLeft, bitmap);
}

void RecordingCanvas::DrawBitmapAlpha(TPointF topLeft, TPointF topRight, TPointF bottomLeft,
                                      const TBitmap& bitmap) {
    RecordPlaced(CanvasCall::Kind::DrawBitmapAlpha, topLeft, topRight, bottomLeft, bitmap);
}

void RecordingCanvas::RecordPlaced(CanvasCall::Kind kind, TPointF topLeft, TPointF topRight,
                                   TPointF bottomLeft, const TBitmap& bitmap) {
    CanvasCall& call = Record(kind);
    call.Corners[0] = topLeft;
    call.Corners[1] = topRight;
    call.Corners[2] = bottomLeft;
    call.Bitmap = std::make_shared<const TBitmap>(bitmap);
}

void RecordingCanvas::DrawPath(const TPath& path, bool fill, bool stroke) {
    CanvasCall& call = Record(CanvasCall::Kind::Path);
    call.Path = path;
    call.Fill = fill;
    call.Stroke = stroke;
    Flatten(path, call);
}

double RecordingCanvas::TextOut(TPointF reference, const std::string& text,
                                std::span<const double> advances, TTextAlign align) {
    CanvasCall& call = Record(CanvasCall::Kind::TextOut);
    call.Origin = reference;
    call.Text = text;
    call.Advances.assign(advances.begin(), advances.end());
    call.Align = align;
    double width = 0;
    for (const double advance : advances) {
        width += advance;
    }
    return advances.empty() ? static_cast<double>(text.size()) * font_.Height / 2 : width;
}

void RecordingCanvas::Clip(const TPath& path, TClipMode mode) {
    CanvasCall& call = Record(CanvasCall::Kind::Clip);
    call.Path = path;
    call.ClipMode = mode;
    Flatten(path, call);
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

std::vector<CanvasCall> RecordingCanvas::Lines() const {
    std::vector<CanvasCall> found;
    for (const CanvasCall& call : CallsOf(CanvasCall::Kind::Path)) {
        if (!call.Fill) {
            found.push_back(call);
        }
    }
    return found;
}

std::vector<CanvasCall> RecordingCanvas::Fills() const {
    std::vector<CanvasCall> found;
    for (const CanvasCall& call : CallsOf(CanvasCall::Kind::Path)) {
        if (call.Fill) {
            found.push_back(call);
        }
    }
    return found;
}

} // namespace quarnel::test
