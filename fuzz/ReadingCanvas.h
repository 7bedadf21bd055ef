// SPDX-License-Identifier: MIT
// A canvas that draws nothing but reads every pixel row it is handed, so that a bitmap whose
// storage is smaller than it claims shows up under the address sanitizer.
#pragma once

#include "imaging/Canvas.h"

namespace quarnel::fuzz {

class ReadingCanvas final : public Canvas {
public:
    void StretchDraw(const TRect& dest, const TBitmap& bitmap) override;
    void StretchDrawAlpha(const TRect& dest, const TBitmap& bitmap) override;
    void DrawBitmap(TPointF, TPointF, TPointF, const TBitmap& bitmap) override;
    void SetPen(const TPen&) override {}
    void SetBrush(const TBrush&) override {}
    void SetFont(const TFont&) override {}
    void SetTextColor(TColor) override {}
    void SetBackground(bool, TColor) override {}
    void SetMix(TMix) override {}
    void DrawPath(const TPath& path, bool fill, bool stroke) override;
    double TextOut(TPointF reference, const std::string& text, std::span<const double> advances,
                   TTextAlign align) override;
    void Clip(const TPath& path, TClipMode mode) override;
    void ResetClip() override {}
    void Save() override {}
    void Restore() override {}

    unsigned Checksum() const { return checksum_; }

private:
    unsigned checksum_ = 0;
};

} // namespace quarnel::fuzz
