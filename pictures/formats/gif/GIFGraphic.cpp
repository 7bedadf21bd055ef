// SPDX-License-Identifier: MIT
#include "pictures/formats/gif/GIFGraphic.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/formats/GreyPalette.h"
#include "pictures/formats/PictureLimits.h"
#include "pictures/formats/ReaderMessages.h"
#include "pictures/formats/gif/GifMemoryInput.h"

#include <algorithm>
#include <cstring>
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

// Moves to the first image descriptor and reads it, passing over extensions; the transparent
// colour index that the last graphic control block before it gives, or -1.
int ReadFirstImageDescriptor(GifFileType* gif) {
    int transparent = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) {
            throw EInvalidGraphic(kMessages.Damaged());
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR) {
                throw EInvalidGraphic(kMessages.Damaged());
            }
            return transparent;
        }
        if (record == TERMINATE_RECORD_TYPE) {
            throw EInvalidGraphic(kMessages.WithoutImage());
        }
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
            throw EInvalidGraphic(kMessages.Damaged());
        }
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
            GraphicsControlBlock control{};
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
                transparent = control.TransparentColor;
            }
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

// Where the image lies in the picture: on its logical screen, or alone when it does not fit there.
struct Placement {
    int Width;
    int Height;
    int Left;
    int Top;
};

Placement Place(const GifFileType& gif) {
    const GifImageDesc& desc = gif.Image;
    if (desc.Left + desc.Width <= gif.SWidth && desc.Top + desc.Height <= gif.SHeight) {
        return {gif.SWidth, gif.SHeight, desc.Left, desc.Top};
    }
    return {desc.Width, desc.Height, 0, 0};
}

// Fills the picture around the image with value, bytes of pixels that many bytes wide.
void FillAround(TBitmap& bitmap, const GifImageDesc& image, const Placement& place,
                std::size_t pixelBytes, std::uint8_t value) {
    const auto bytes = [&](int pixels) { return static_cast<std::size_t>(pixels) * pixelBytes; };
    for (int y = 0; y < place.Height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        if (y < place.Top || y >= place.Top + image.Height) {
            std::memset(row, value, bytes(place.Width));
            continue;
        }
        std::memset(row, value, bytes(place.Left));
        const int right = place.Left + image.Width;
        std::memset(row + bytes(right), value, bytes(place.Width - right));
    }
}

constexpr TRGBQuad kWhite{255, 255, 255, 0};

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
    const int transparent = ReadFirstImageDescriptor(gif.get());

    const GifImageDesc& desc = gif->Image;
    if (desc.Width <= 0 || desc.Height <= 0) {
        throw EInvalidGraphic(kMessages.NotValid());
    }
    const Placement place = Place(*gif);
    CheckPictureSize(static_cast<std::uint32_t>(place.Width),
                     static_cast<std::uint32_t>(place.Height), 8, bytes.size() - input.Position,
                     kMessages.TooLarge());

    TBitmap result;
    result.NewImage(place.Width, place.Height, TPixelFormat::pf8bit);
    std::uint8_t highest = 0;
    for (const int y : RowOrder(desc.Height, desc.Interlace)) {
        std::uint8_t* row = result.ScanLine(place.Top + y) + place.Left;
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
    // Transparent pixels and the screen around the image show white, as on a page.
    int white = -1;
    if (transparent >= 0) {
        white = transparent;
        colors.resize(std::max(colors.size(), std::size_t(transparent) + 1));
        colors[static_cast<std::size_t>(transparent)] = kWhite;
    }
    const bool covered = place.Width == desc.Width && place.Height == desc.Height;
    if (!covered && white < 0 && colors.size() < 256) {
        white = static_cast<int>(colors.size());
        colors.push_back(kWhite);
    }
    result.SetColors(std::move(colors));
    if (!covered && white >= 0) {
        FillAround(result, desc, place, 1, static_cast<std::uint8_t>(white));
    } else if (!covered) {
        // Every index is taken: the picture becomes true colour to show white around the image.
        result.SetPixelFormat(TPixelFormat::pf24bit);
        FillAround(result, desc, place, 3, 255);
    }
    TBitmap::operator=(result);
}

} // namespace quarnel
