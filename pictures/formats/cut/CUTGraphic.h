// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/Bitmap.h"

#include <string>

namespace quarnel {

// A Dr. Halo cut. Loaded by file name, it takes its colours from the palette file of the same name
// beside it (".pal"); without one it is shown in greys.
class TCUTGraphic : public TBitmap {
    QUARNEL_GRAPHIC_CLASS

public:
    void LoadFromFile(const std::string& fileName) override;
    void LoadFromStream(TStream& stream) override;

private:
    std::string fileName_; // the file being loaded by name, while it is read
};

} // namespace quarnel
