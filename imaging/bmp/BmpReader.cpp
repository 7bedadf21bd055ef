#include "imaging/bmp/BmpReader.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"

namespace quarnel {

std::shared_ptr<TBitmapImage> ReadBmp(TStream& stream) {
    if (stream.Remaining() == 0) {
        return nullptr;
    }
    throw EInvalidGraphic(messages::kInvalidBitmap);
}

} // namespace quarnel
