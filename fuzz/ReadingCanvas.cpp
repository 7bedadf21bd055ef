#include "fuzz/ReadingCanvas.h"

#include "imaging/Bitmap.h"

namespace quarnel::fuzz {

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

void ReadingCanvas::StretchDrawAlpha(const TRect& dest, const TBitmap& bitmap) {
    StretchDraw(dest, bitmap);
}

void ReadingCanvas::Polyline(std::span<const TPointF> points) {
    checksum_ += static_cast<unsigned>(points.size());
}

void ReadingCanvas::PolyPolygon(std::span<const std::vector<TPointF>> polygons, bool) {
    for (const auto& polygon : polygons) {
        checksum_ += static_cast<unsigned>(polygon.size());
    }
}

void ReadingCanvas::TextOut(TPointF, const std::string& text) {
    checksum_ += static_cast<unsigned>(text.size());
}

} // namespace quarnel::fuzz
