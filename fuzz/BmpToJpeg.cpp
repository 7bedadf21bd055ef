// Reads the input as a BMP file and encodes it as the command-line conversion does.
#include "imaging/Bitmap.h"
#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "imaging/jpeg/JPEGImage.h"

#include <cstddef>
#include <cstdint>

using namespace quarnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TMemoryStream input(std::vector<std::uint8_t>(data, data + size));
    try {
        TBitmap bitmap;
        bitmap.LoadFromStream(input);
        TJPEGImage jpeg;
        jpeg.AssignBitmap(bitmap);
        TMemoryStream output;
        jpeg.SaveJpegStream(output);
    } catch (const Exception&) {
    }
    return 0;
}
