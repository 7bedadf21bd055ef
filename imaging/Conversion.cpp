// SPDX-License-Identifier: MIT
#include "imaging/Conversion.h"

#include "imaging/Bitmap.h"
#include "imaging/jpeg/JPEGImage.h"

namespace quarnel {

void ConvertBmpToJpeg(const std::string& source, const std::string& destination) {
    TBitmap bitmap;
    bitmap.LoadFromFile(source);
    TJPEGImage jpeg;
    jpeg.AssignBitmap(bitmap);
    jpeg.SaveJpegFile(destination);
}

} // namespace quarnel
