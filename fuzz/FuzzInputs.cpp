// SPDX-License-Identifier: MIT
#include "fuzz/FuzzInputs.h"

#include "fuzz/ReadingCanvas.h"
#include "imaging/Bitmap.h"
#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "imaging/jpeg/JPEGImage.h"
#include "pictures/picture/FileFormats.h"

#include <stdexcept>

namespace quarnel::fuzz {

namespace {

// Copies the bytes into a stream of their own and reads every pixel through ReadingCanvas. Only
// the program's own Exception is caught, so anything else reaches the caller. A Bitmap is drawn a
// second time after its conversion to 24 bits, so the converted rows are read as well.
void LoadAndDrawAs(TGraphic& graphic, std::span<const std::uint8_t> input) {
    TMemoryStream stream(std::vector<std::uint8_t>(input.begin(), input.end()));
    try {
        graphic.LoadFromStream(stream);
        ReadingCanvas canvas;
        graphic.Draw(canvas, TRect{0, 0, 200, 150});
        if (auto* bitmap = dynamic_cast<TBitmap*>(&graphic)) {
            bitmap->SetPixelFormat(TPixelFormat::pf24bit);
            canvas.StretchDraw(TRect{0, 0, 200, 150}, *bitmap);
        }
    } catch (const Exception&) {
    }
}

} // namespace

void LoadAndDraw(const std::string& extension, std::span<const std::uint8_t> input) {
    // An extension with no registered class throws std::invalid_argument outside any catch, so the
    // replay test fails on a folder named for no format.
    const TGraphicClass* graphicClass = TFileFormatsList::Instance().FindExt(extension);
    if (graphicClass == nullptr) {
        throw std::invalid_argument("no graphic class for ." + extension);
    }
    const std::unique_ptr<TGraphic> graphic = graphicClass->Create();
    LoadAndDrawAs(*graphic, input);
    // On a display of 8 bits per pixel JPEG files decode through the library's colour quantiser.
    if (dynamic_cast<TJPEGImage*>(graphic.get()) != nullptr) {
        // A fresh TJPEGImage loaded from the same bytes, so the first decode's state plays no
        // part.
        TJPEGImage paletted;
        paletted.Settings().PixelFormat = TJPEGPixelFormat::jf8Bit;
        LoadAndDrawAs(paletted, input);
    }
}

// The encoded output is thrown away; only the reading and encoding passes count.
void ConvertBmpToJpeg(std::span<const std::uint8_t> input) {
    TMemoryStream source(std::vector<std::uint8_t>(input.begin(), input.end()));
    try {
        TBitmap bitmap;
        bitmap.LoadFromStream(source);
        TJPEGImage jpeg;
        jpeg.AssignBitmap(bitmap);
        TMemoryStream output;
        jpeg.SaveJpegStream(output);
    } catch (const Exception&) {
    }
}

} // namespace quarnel::fuzz
