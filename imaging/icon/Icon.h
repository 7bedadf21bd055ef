#pragma once

#include "imaging/Graphic.h"

namespace quarnel {

class TIcon : public TGraphic {
    QUARNEL_GRAPHIC_CLASS

public:
    int Width() const override { return 0; }
    int Height() const override { return 0; }
    void LoadFromStream(TStream& stream) override;
    void Draw(Canvas& canvas, const TRect& rect) override;
    void Assign(const TGraphic& source) override;
};

} // namespace quarnel
