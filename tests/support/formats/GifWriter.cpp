// SPDX-License-Identifier: MIT
#include "tests/support/formats/GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace quarnel::test {

namespace {

int Output(GifFileType* gif, const GifByteType* data, int size) {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    bytes.insert(bytes.end(), data, data + size);
    return size;
}

void CheckGif(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("GIF writer: ") + what);
    }
}

struct MapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, MapFree>;

ColorMap MakeMap(const std::vector<TColor>& colors) {
    if (colors.empty()) {
        return nullptr;
    }
    std::vector<GifColorType> entries;
    for (const TColor& c : colors) {
        entries.push_back({c.Red, c.Green, c.Blue});
    }
    ColorMap map(GifMakeMapObject(static_cast<int>(entries.size()), entries.data()));
    CheckGif(map != nullptr, "colour table size");
    return map;
}

std::vector<int> StoredRows(int height, bool interlaced) {
    std::vector<int> rows;
    const int start[] = {0, 4, 2, 1};
    const int step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
        for (int y = interlaced ? start[pass] : 0; y < height; y += interlaced ? step[pass] : 1) {
            rows.push_back(y);
        }
    }
    return rows;
}

} // namespace

std::vector<std::uint8_t> WriteGif(const GifLayout& layout,
                                   const std::function<std::uint8_t(int x, int y)>& index) {
    std::vector<std::uint8_t> bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, Output, &error);
    CheckGif(gif != nullptr, "open");
    const ColorMap global = MakeMap(layout.GlobalColors);
    const ColorMap local = MakeMap(layout.LocalColors);
    const int bits = global ? global->BitsPerPixel : local ? local->BitsPerPixel : 8;
    CheckGif(EGifPutScreenDesc(gif, layout.ScreenWidth != 0 ? layout.ScreenWidth : layout.Width,
                               layout.ScreenHeight != 0 ? layout.ScreenHeight : layout.Height, bits,
                               0, global.get()) == GIF_OK,
             "screen");
    if (layout.Extensions) {
        GifByteType control[] = {0, 10, 0, 0};
        CheckGif(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK, "control");
        GifByteType comment[] = {'h', 'e', 'l', 'l', 'o'};
        CheckGif(EGifPutExtension(gif, COMMENT_EXT_FUNC_CODE, 5, comment) == GIF_OK, "comment");
    }
    if (layout.TransparentIndex >= 0) {
        GifByteType control[] = {1, 0, 0, static_cast<GifByteType>(layout.TransparentIndex)};
        CheckGif(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK, "control");
    }
    CheckGif(EGifPutImageDesc(gif, layout.Left, layout.Top, layout.Width, layout.Height,
                              layout.Interlaced, local.get()) == GIF_OK,
             "image");
    std::vector<GifPixelType> row(static_cast<std::size_t>(layout.Width));
    for (const int y : StoredRows(layout.Height, layout.Interlaced)) {
        for (int x = 0; x < layout.Width; ++x) {
            row[static_cast<std::size_t>(x)] = index(x, y);
        }
        CheckGif(EGifPutLine(gif, row.data(), layout.Width) == GIF_OK, "line");
    }
    if (layout.SecondImage) {
        CheckGif(EGifPutImageDesc(gif, 0, 0, layout.Width, layout.Height, false,
                                  global ? nullptr : local.get()) == GIF_OK,
                 "second image");
        std::fill(row.begin(), row.end(), GifPixelType{0});
        for (int y = 0; y < layout.Height; ++y) {
            CheckGif(EGifPutLine(gif, row.data(), layout.Width) == GIF_OK, "second line");
        }
    }
    CheckGif(EGifCloseFile(gif, &error) == GIF_OK, "close");
    return bytes;
}

} // namespace quarnel::test
