// SPDX-License-Identifier: MIT
// GIF files: the first image of the file at its place on the logical screen (or
// alone, when it does not fit there), as an 8-bit picture with its local colour table, else the
// global one, else a grey ramp. Transparent pixels and the screen around the image show white.
#pragma once

#include "imaging/Bitmap.h"

namespace quarnel {

class TGIFGraphic : public TBitmap {
    QUARNEL_GRAPHIC_CLASS

public:
    void LoadFromStream(TStream& stream) override;
};

} // namespace quarnel
