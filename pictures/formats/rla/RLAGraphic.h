// SPDX-License-Identifier: MIT
// Wavefront RLA and RPF files: the active window's colour channels (one or two as grey, three or
// more as RGB) of 8 to 16 bits, and the first matte channel as straight alpha when there is one.
// Auxiliary channels are passed over.
#pragma once

#include "imaging/Bitmap.h"

namespace quarnel {

class TRLAGraphic : public TBitmap {
    QUARNEL_GRAPHIC_CLASS

public:
    void LoadFromStream(TStream& stream) override;
};

} // namespace quarnel
