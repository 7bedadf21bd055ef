// SPDX-License-Identifier: MIT
// Kodak Photo CD image packs: the base image (768 × 512), converted from Photo YCC to RGB as a
// 24-bit picture, turned as the pack's attributes say (512 × 768 after a quarter turn). Each
// chroma sample serves a 2 × 2 block.
#pragma once

#include "imaging/Bitmap.h"

namespace quarnel {

class TPCDGraphic : public TBitmap {
    QUARNEL_GRAPHIC_CLASS

public:
    void LoadFromStream(TStream& stream) override;
};

} // namespace quarnel
