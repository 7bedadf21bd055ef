// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/Bitmap.h"

namespace quarnel {

class TSGIGraphic : public TBitmap {
    QUARNEL_GRAPHIC_CLASS

public:
    void LoadFromStream(TStream& stream) override;
};

} // namespace quarnel
