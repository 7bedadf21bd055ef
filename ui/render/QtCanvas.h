// SPDX-License-Identifier: MIT
// The picture pipeline's Canvas drawn with a QPainter, and the Bitmap seen as a QImage.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QRegion>

#include <vector>

class QPainter;

namespace quarnel::ui {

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

// A graphic of any kind drawn at its own size on white, as a 24-bit Bitmap.
quarnel::TBitmap RenderOnWhite(quarnel::TGraphic& graphic);

// Device pixels are the painter's coordinates as it is handed over; the painter gets back its
// own state when the canvas goes.
class QtCanvas final : public quarnel::Canvas {
public:
    explicit QtCanvas(QPainter& painter);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    void StretchDraw(const quarnel::TRect& dest, const quarnel::TBitmap& bitmap) override;
    void StretchDrawAlpha(const quarnel::TRect& dest, const quarnel::TBitmap& bitmap) override;
    void DrawBitmap(quarnel::TPointF topLeft, quarnel::TPointF topRight,
                    quarnel::TPointF bottomLeft, const quarnel::TBitmap& bitmap) override;
    void DrawBitmapAlpha(quarnel::TPointF topLeft, quarnel::TPointF topRight,
                         quarnel::TPointF bottomLeft, const quarnel::TBitmap& bitmap) override;

    void SetPen(const quarnel::TPen& pen) override;
    void SetBrush(const quarnel::TBrush& brush) override;
    void SetFont(const quarnel::TFont& font) override;
    void SetTextColor(quarnel::TColor color) override;
    void SetTextAlpha(std::uint8_t alpha) override;
    void SetBackground(bool opaque, quarnel::TColor color) override;
    void SetMix(quarnel::TMix mix) override { mix_ = mix; }

    void DrawPath(const quarnel::TPath& path, bool fill, bool stroke) override;
    double TextOut(quarnel::TPointF reference, const std::string& text,
                   std::span<const double> advances, quarnel::TTextAlign align) override;

    void Clip(const quarnel::TPath& path, quarnel::TClipMode mode) override;
    void ResetClip() override;
    void Save() override;
    void Restore() override;

private:
    // Clip regions are whole pixels, as a device's are.
    struct ClipState {
        bool Clipped = false;
        QRegion Region;
    };

    void DrawView(const quarnel::TRect& dest, const TBitmapView& view);
    void PlaceView(quarnel::TPointF topLeft, quarnel::TPointF topRight, quarnel::TPointF bottomLeft,
                   const TBitmapView& view);
    void XorPath(const QPainterPath& path, bool fill, bool stroke);
    void XorCoverage(QImage& target, const QPainterPath& path, const QPen& pen, const QBrush& brush,
                     QRgb color);
    void ApplyClip();

    QPainter& painter_;
    QPen pen_;
    QBrush brush_;
    QFont font_;
    double fontAngle_ = 0;
    QColor textColor_;
    bool opaque_ = false;
    QColor background_;
    quarnel::TMix mix_ = quarnel::TMix::Copy;
    // Pixels that were empty when first flipped: flipped back to black, they are empty again.
    std::vector<bool> flippedFromEmpty_;
    bool startClipped_ = false; // the painter's own clip, which the drawing never leaves
    QRegion startClip_;
    ClipState clip_;
    std::vector<ClipState> saved_;
};

} // namespace quarnel::ui
