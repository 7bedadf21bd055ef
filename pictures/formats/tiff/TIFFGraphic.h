// SPDX-License-Identifier: MIT
// TIFF files, read with libtiff: the first image of the file, whatever its photometric
// interpretation, depth, compression and layout, as long as libtiff can turn it into RGBA, shown
// upright as its Orientation tag says. Grey and palette images become 8-bit pictures, images with
// alpha 32-bit (straight alpha), the rest 24-bit.
#pragma once

#include "imaging/Bitmap.h"

namespace quarnel {

class TTIFFGraphic : public TBitmap {
    QUARNEL_GRAPHIC_CLASS

public:
    void LoadFromStream(TStream& stream) override;
};

} // namespace quarnel
