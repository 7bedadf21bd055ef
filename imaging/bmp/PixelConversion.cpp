#include "imaging/bmp/PixelConversion.h"

#include "imaging/Exceptions.h"

namespace quarnel {

std::shared_ptr<TBitmapImage> ConvertTo24Bit(const TBitmapImage&) {
    throw EInvalidGraphic(messages::kInvalidBitmap);
}

} // namespace quarnel
