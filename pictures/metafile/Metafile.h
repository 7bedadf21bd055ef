// SPDX-License-Identifier: MIT
// A vector picture: an enhanced metafile (EMF) or a Windows metafile (WMF), played
// through the Canvas when drawn.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Graphic.h"
#include "pictures/metafile/MetafileHeader.h"

#include <cstdint>
#include <memory>

namespace quarnel {

class TMetafile : public TGraphic {
    QUARNEL_GRAPHIC_CLASS

public:
    // Pixels at 96 per inch, from the header's frame or bounding box.
    int Width() const override { return header_.Width; }
    int Height() const override { return header_.Height; }
    bool Enhanced() const { return header_.Enhanced; }

    void LoadFromStream(TStream& stream) override;
    // Plays the records so that the picture's frame fills the rectangle.
    void Draw(Canvas& canvas, const TRect& rect) override;
    void Assign(const TGraphic& source) override;

private:
    metafile::TMetafileHeader header_;
    // The file's bytes, in memory straight from the system, shared by assigned copies.
    std::shared_ptr<const TPixelBuffer> data_;
};

} // namespace quarnel
