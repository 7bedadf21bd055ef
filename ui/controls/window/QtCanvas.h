// The picture pipeline's Canvas drawn with a QPainter, and the Bitmap seen as a QImage.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"

#include <QImage>

class QPainter;

// A Bitmap's pixels as a QImage, opaque. 24-bit, 8-bit and 1-bit rows are wrapped without a
// copy and stay valid as long as the Bitmap's pixels do; other formats are a converted copy.
// Rows stored bottom row first come out upside down: BottomUp says so.
struct TBitmapView {
    QImage Image;
    bool BottomUp = false;
};
TBitmapView ViewBitmap(const quarnel::TBitmap& bitmap);

// An owned, upright copy of the Bitmap's picture.
QImage BitmapToImage(const quarnel::TBitmap& bitmap);

class QtCanvas final : public quarnel::Canvas {
public:
    explicit QtCanvas(QPainter& painter);

    void StretchDraw(const quarnel::TRect& dest, const quarnel::TBitmap& bitmap) override;
    void StretchDrawAlpha(const quarnel::TRect& dest, const quarnel::TBitmap& bitmap) override;

    void SetPen(const quarnel::TPen& pen) override;
    void SetBrush(const quarnel::TBrush& brush) override;
    void SetFont(const quarnel::TFont& font) override;
    void SetTextColor(quarnel::TColor color) override;
    void SetBackground(bool opaque, quarnel::TColor color) override;

    void Polyline(std::span<const quarnel::TPointF> points) override;
    void PolyPolygon(std::span<const std::vector<quarnel::TPointF>> polygons,
                     bool winding) override;
    void TextOut(quarnel::TPointF origin, const std::string& text) override;

private:
    void DrawView(const quarnel::TRect& dest, const TBitmapView& view);

    QPainter& painter_;
    QColor textColor_;
    double fontAngle_ = 0;
};
