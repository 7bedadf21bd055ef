// SPDX-License-Identifier: MIT
// GIF files, read with giflib: the first image of the file as an 8-bit picture of the image's own
// size (its place on the logical screen and the screen's background are not kept), with its
// local colour table, else the global one, else a grey ramp.
#pragma once

#include "imaging/Bitmap.h"

namespace quarnel {

class TGIFGraphic : public TBitmap {
    QUARNEL_GRAPHIC_CLASS

public:
    void LoadFromStream(TStream& stream) override;
};

} // namespace quarnel
