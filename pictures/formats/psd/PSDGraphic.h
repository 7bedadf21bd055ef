// SPDX-License-Identifier: MIT
// Photoshop files (PSD and PDD): the merged picture that follows the layers. Bitmap files become
// 8-bit pictures of white and black, grey and duotone files 8-bit greys, indexed files 8-bit with
// their colour table, RGB, CMYK and Lab files 24-bit; Multichannel files show their first three
// channels as RGB, or their first as grey. Samples of 16 and 32 bits (floats, clamped to 0..1) are
// scaled to 8. When the layer section says the first extra channel is the merged picture's
// transparency, the picture is 32-bit with that alpha.
#pragma once

#include "imaging/Bitmap.h"

namespace quarnel {

class TPSDGraphic : public TBitmap {
    QUARNEL_GRAPHIC_CLASS

public:
    void LoadFromStream(TStream& stream) override;
};

} // namespace quarnel
