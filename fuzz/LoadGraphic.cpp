// Loads the input as the graphic class registered for the target's extension, then draws it (which
// decodes a JPEG image and plays a metafile) and converts a Bitmap to 24 bits.
#include "fuzz/ReadingCanvas.h"
#include "imaging/Bitmap.h"
#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "imaging/picture/FileFormats.h"

#include <cstddef>
#include <cstdint>

using namespace quarnel;

// Defined by each target.
extern const char* const kFuzzExtension;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TGraphicClass* graphicClass = TFileFormatsList::Instance().FindExt(kFuzzExtension);
    std::unique_ptr<TGraphic> graphic = graphicClass->Create();
    TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    try {
        graphic->LoadFromStream(stream);
        fuzz::ReadingCanvas canvas;
        graphic->Draw(canvas, TRect{0, 0, 200, 150});
        if (auto* bitmap = dynamic_cast<TBitmap*>(graphic.get())) {
            bitmap->SetPixelFormat(TPixelFormat::pf24bit);
            canvas.StretchDraw(TRect{0, 0, 200, 150}, *bitmap);
        }
    } catch (const Exception&) {
    }
    return 0;
}
