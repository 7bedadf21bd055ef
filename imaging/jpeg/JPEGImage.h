// A JPEG picture: compressed bytes in memory, encoded from or decoded into a Bitmap on demand.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Graphic.h"

namespace quarnel {

class TJPEGImage : public TGraphic {
    QUARNEL_GRAPHIC_CLASS

public:
    int Width() const override { return 0; }
    int Height() const override { return 0; }
    void LoadFromStream(TStream& stream) override;
    void Draw(Canvas& canvas, const TRect& rect) override;
    void Assign(const TGraphic& source) override;

    void AssignBitmap(const TBitmap& bitmap);
    void SaveJpegStream(TStream& stream);
    void SaveJpegFile(const std::string& path);
};

} // namespace quarnel
