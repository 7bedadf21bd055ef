// SPDX-License-Identifier: MIT
// A Windows icon (ICO) file: shows its best image, with transparency, as a 32-bit picture.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Graphic.h"

namespace quarnel {

class TIcon : public TGraphic {
    QUARNEL_GRAPHIC_CLASS

public:
    int Width() const override { return image_.Width(); }
    int Height() const override { return image_.Height(); }

    // The largest image of the file, the deepest among equals; a 32-bit picture whose fourth byte
    // is straight alpha.
    const TBitmap& Image() const { return image_; }

    void LoadFromStream(TStream& stream) override;
    void Draw(Canvas& canvas, const TRect& rect) override;
    void Assign(const TGraphic& source) override;

private:
    TBitmap image_;
};

} // namespace quarnel
