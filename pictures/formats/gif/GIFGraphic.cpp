// SPDX-License-Identifier: MIT
#include "pictures/formats/gif/GIFGraphic.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/formats/GreyPalette.h"
#include "pictures/formats/PictureLimits.h"
#include "pictures/formats/ReaderMessages.h"
#include "pictures/formats/gif/GifMemoryInput.h"

#include <algorithm>
#include <memory>

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TGIFGraphic, &TBitmap::Class);

namespace gif {
namespace {

constexpr ReaderMessages kMessages("GIF");

struct GifClose {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifHandle = std::unique_ptr<GifFileType, GifClose>;

// Moves to the first image descriptor and reads it, passing over extensions.
void ReadFirstImageDescriptor(GifFileType* gif) {
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) {
            throw EInvalidGraphic(kMessages.Damaged());
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR) {
                throw EInvalidGraphic(kMessages.Damaged());
            }
            return;
        }
        if (record == TERMINATE_RECORD_TYPE) {
            throw EInvalidGraphic(kMessages.WithoutImage());
        }
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
            throw EInvalidGraphic(kMessages.Damaged());
        }
        while (block != nullptr) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                throw EInvalidGraphic(kMessages.Damaged());
            }
        }
    }
}

// Stored row order: every row once, in the four interlace passes when the image has them.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(y);
        }
        return rows;
    }
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass]) {
            rows.push_back(y);
        }
    }
    return rows;
}

std::vector<TRGBQuad> Palette(const ColorMapObject* map) {
    if (map == nullptr) {
        return GreyPalette(256);
    }
    std::vector<TRGBQuad> colors;
    for (int i = 0; i < map->ColorCount; ++i) {
        const GifColorType& c = map->Colors[i];
        colors.push_back({c.Blue, c.Green, c.Red, 0});
    }
    return colors;
}

} // namespace
} // namespace gif

void TGIFGraphic::LoadFromStream(TStream& stream) {
    using namespace gif;
    const std::vector<std::uint8_t> bytes = stream.ReadRest();
    GifMemoryInput input{bytes, 0};
    int error = 0;
    const GifHandle gif(OpenGifInMemory(input, &error));
    if (!gif) {
        throw EInvalidGraphic(kMessages.NotValid());
    }
    ReadFirstImageDescriptor(gif.get());

    const GifImageDesc& desc = gif->Image;
    if (desc.Width <= 0 || desc.Height <= 0) {
        throw EInvalidGraphic(kMessages.NotValid());
    }
    CheckPictureSize(static_cast<std::uint32_t>(desc.Width),
                     static_cast<std::uint32_t>(desc.Height), 8, bytes.size() - input.Position,
                     kMessages.TooLarge());

    TBitmap result;
    result.NewImage(desc.Width, desc.Height, TPixelFormat::pf8bit);
    std::uint8_t highest = 0;
    for (const int y : RowOrder(desc.Height, desc.Interlace)) {
        std::uint8_t* row = result.ScanLine(y);
        if (DGifGetLine(gif.get(), row, desc.Width) == GIF_ERROR) {
            throw EInvalidGraphic(kMessages.Damaged());
        }
        highest = std::max(highest, *std::max_element(row, row + desc.Width));
    }
    std::vector<TRGBQuad> colors =
        Palette(desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap);
    // Codes past the colour table are black rather than outside the table.
    if (colors.size() <= highest) {
        colors.resize(std::size_t{highest} + 1);
    }
    result.SetColors(std::move(colors));
    TBitmap::operator=(result);
}

} // namespace quarnel
