// SPDX-License-Identifier: MIT
#include "pictures/picture/Picture.h"

#include "imaging/Bitmap.h"
#include "imaging/Exceptions.h"
#include "pictures/picture/FileFormats.h"

namespace quarnel {

std::string ExtractPictureExtension(const std::string& fileName) {
    const auto last = fileName.find_last_of(".:/");
    if (last == std::string::npos || fileName[last] != '.') {
        return {};
    }
    return fileName.substr(last + 1);
}

void TPicture::LoadFromFile(const std::string& fileName) {
    const std::string extension = ExtractPictureExtension(fileName);
    const TGraphicClass* graphicClass = TFileFormatsList::Instance().FindExt(extension);
    if (graphicClass == nullptr) {
        throw UnknownExtension(extension);
    }
    std::unique_ptr<TGraphic> graphic = graphicClass->Create();
    graphic->LoadFromFile(fileName);
    SetGraphic(std::move(graphic));
}

TBitmap& TPicture::Bitmap() {
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get())) {
        return *bitmap;
    }
    SetGraphic(std::make_unique<TBitmap>());
    return static_cast<TBitmap&>(*graphic_);
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
    graphic_ = std::move(graphic);
    if (graphic_) {
        graphic_->SetOnChange([this] { Changed(); });
    }
    Changed();
}

void TPicture::Assign(const TGraphic* source) {
    if (source == nullptr) {
        SetGraphic(nullptr);
        return;
    }
    std::unique_ptr<TGraphic> copy = source->ClassType().Create();
    copy->Assign(*source);
    SetGraphic(std::move(copy));
}

void TPicture::Changed() const {
    if (onChange_) {
        onChange_();
    }
}

} // namespace quarnel
