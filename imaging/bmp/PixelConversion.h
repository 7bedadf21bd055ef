// The change of any stored pixel format to 24-bit blue, green, red rows.
#pragma once

#include "imaging/Bitmap.h"

#include <memory>

namespace quarnel {

std::shared_ptr<TBitmapImage> ConvertTo24Bit(const TBitmapImage& image);

} // namespace quarnel
