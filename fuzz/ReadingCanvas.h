// A canvas that draws nothing but reads every pixel row it is handed, so that a bitmap whose
// storage is smaller than it claims shows up under the address sanitizer.
#pragma once

#include "imaging/Canvas.h"

namespace quarnel::fuzz {

class ReadingCanvas final : public Canvas {
public:
    void StretchDraw(const TRect& dest, const TBitmap& bitmap) override;
    void StretchDrawAlpha(const TRect& dest, const TBitmap& bitmap) override;
    void SetPen(const TPen&) override {}
    void SetBrush(const TBrush&) override {}
    void SetFont(const TFont&) override {}
    void SetTextColor(TColor) override {}
    void SetBackground(bool, TColor) override {}
    void Polyline(std::span<const TPointF> points) override;
    void PolyPolygon(std::span<const std::vector<TPointF>> polygons, bool winding) override;
    void TextOut(TPointF origin, const std::string& text) override;

    unsigned Checksum() const { return checksum_; }

private:
    unsigned checksum_ = 0;
};

} // namespace quarnel::fuzz
