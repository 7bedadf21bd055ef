// SPDX-License-Identifier: MIT
#include "pictures/formats/FormatPack.h"

#include "imaging/Bitmap.h"
#include "pictures/formats/FormatDeclaration.h"
#include "pictures/formats/PackFormats.h"
#include "pictures/picture/FileFormats.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

namespace quarnel {

namespace {

// The pack also registers the bitmap reader under the bitmap file's other two extensions.
constexpr TFormatExtension kBitmapExtensions[] = {{"rle", "Windows bitmap"},
                                                  {"dib", "Windows bitmap"}};
const TFormatDeclaration kBitmap{kBitmapExtensions, TBitmap::Class};

// The order the dialogs have always listed the pack's extensions in; a format added later comes
// after these, in the order of the list of formats.
constexpr std::string_view kRegistrationOrder[] = {
    "win", "vst",  "vda", "tiff", "tif", "tga", "sgi", "scr", "rpf", "rle",
    "rla", "rgba", "rgb", "psd",  "ppm", "pgm", "pbm", "pic", "pcx", "pdd",
    "pcd", "pcc",  "icb", "gif",  "dib", "cut", "cel", "bw"};

std::size_t Rank(std::string_view extension) {
    return static_cast<std::size_t>(std::distance(
        std::begin(kRegistrationOrder), std::ranges::find(kRegistrationOrder, extension)));
}

} // namespace

void RegisterFormatPack(TFileFormatsList& list) {
    struct Row {
        const TFormatExtension* Extension;
        const TGraphicClass* GraphicClass;
    };
    std::vector<Row> rows;
    for (const TFormatDeclaration* format : kPackFormats) {
        for (const TFormatExtension& extension : format->Extensions) {
            rows.push_back({&extension, &format->GraphicClass});
        }
    }
    for (const TFormatExtension& extension : kBitmap.Extensions) {
        rows.push_back({&extension, &kBitmap.GraphicClass});
    }
    std::ranges::stable_sort(rows, {},
                             [](const Row& row) { return Rank(row.Extension->Extension); });
    for (const Row& row : rows) {
        list.Add(row.Extension->Extension, row.Extension->Description, *row.GraphicClass);
    }
}

} // namespace quarnel
