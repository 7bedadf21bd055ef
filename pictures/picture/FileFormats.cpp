// SPDX-License-Identifier: MIT
#include "pictures/picture/FileFormats.h"

#include "imaging/Bitmap.h"
#include "imaging/jpeg/JPEGImage.h"
#include "pictures/formats/FormatPack.h"
#include "pictures/icon/Icon.h"
#include "pictures/metafile/Metafile.h"

#include <algorithm>
#include <cctype>

namespace quarnel {
namespace {

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

// The platform's four formats, then the JPEG image's two extensions, then the format pack's: all
// of them before the list is first used, so nothing ever looks an extension up in a partial list.
TFileFormatsList::TFileFormatsList() {
    Add("wmf", "Metafiles", TMetafile::Class);
    Add("emf", "Enhanced Metafiles", TMetafile::Class);
    Add("ico", "Icons", TIcon::Class);
    Add("bmp", "Bitmaps", TBitmap::Class);
    Add("jpeg", "JPEG Image File", TJPEGImage::Class);
    Add("jpg", "JPEG Image File", TJPEGImage::Class);
    RegisterFormatPack(*this);
}

TFileFormatsList& TFileFormatsList::Instance() {
    static TFileFormatsList list;
    return list;
}

void TFileFormatsList::Add(std::string_view extension, std::string_view description,
                           const TGraphicClass& graphicClass) {
    rows_.push_back({LowerCase(extension), std::string(description), &graphicClass});
}

const TGraphicClass* TFileFormatsList::FindExt(std::string_view extension) const {
    const std::string wanted = LowerCase(extension);
    for (auto row = rows_.rbegin(); row != rows_.rend(); ++row) {
        if (row->Extension == wanted) {
            return row->GraphicClass;
        }
    }
    return nullptr;
}

void TFileFormatsList::Remove(const TGraphicClass& graphicClass) {
    std::erase_if(rows_, [&](const TFileFormat& row) {
        return row.GraphicClass->InheritsFrom(graphicClass);
    });
}

} // namespace quarnel
