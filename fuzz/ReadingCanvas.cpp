// SPDX-License-Identifier: MIT
#include "fuzz/ReadingCanvas.h"

#include "imaging/Bitmap.h"

namespace quarnel::fuzz {

// dest is ignored. Every stored byte of every row, padding included up to RowBytes, is summed into
// the checksum, and so is each palette entry's red value. A picture with no image returns at once.
void ReadingCanvas::StretchDraw(const TRect&, const TBitmap& bitmap) {
    const TBitmapImage* image = bitmap.Image();
    if (image == nullptr) {
        return;
    }
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* row = bitmap.ScanLine(y);
        for (std::size_t x = 0; x < image->RowBytes; ++x) {
            checksum_ += row[x];
        }
    }
    for (const TRGBQuad& color : bitmap.Colors()) {
        checksum_ += color.Red;
    }
}

// The alpha and parallelogram forms read exactly what StretchDraw reads.
void ReadingCanvas::StretchDrawAlpha(const TRect& dest, const TBitmap& bitmap) {
    StretchDraw(dest, bitmap);
}

void ReadingCanvas::DrawBitmap(TPointF, TPointF, TPointF, const TBitmap& bitmap) {
    StretchDraw({}, bitmap);
}

// Paths carry no pixels, so only their point count feeds the checksum.
void ReadingCanvas::DrawPath(const TPath& path, bool, bool) {
    checksum_ += static_cast<unsigned>(path.Points.size());
}

// Reports a text width of 0.
double ReadingCanvas::TextOut(TPointF, const std::string& text, std::span<const double> advances,
                              TTextAlign) {
    checksum_ += static_cast<unsigned>(text.size() + advances.size());
    return 0;
}

void ReadingCanvas::Clip(const TPath& path, TClipMode) {
    checksum_ += static_cast<unsigned>(path.Points.size());
}

} // namespace quarnel::fuzz
