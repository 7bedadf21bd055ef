// SPDX-License-Identifier: MIT
#include "pictures/icon/Icon.h"

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/icon/IconFile.h"
#include "pictures/icon/IconImage.h"

#include <span>

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TIcon, &TGraphic::Class);

void TIcon::LoadFromStream(TStream& stream) {
    const TPixelBuffer buffer = TPixelBuffer::ReadRest(stream);
    const std::span<const std::uint8_t> file = buffer.Bytes();
    if (file.size() < icon::kDirectoryHeaderSize) {
        throw EReadError(messages::kStreamRead);
    }
    const icon::IconEntry entry = icon::ChooseIconEntry(file);
    image_.SetImage(entry.Png ? icon::DecodeIconPng(entry.Data) : icon::DecodeIconDib(entry.Data));
    Changed();
}

void TIcon::Draw(Canvas& canvas, const TRect& rect) {
    if (!Empty()) {
        canvas.StretchDrawAlpha(rect, image_);
    }
}

void TIcon::Assign(const TGraphic& source) {
    const auto* icon = dynamic_cast<const TIcon*>(&source);
    if (icon == nullptr) {
        throw EInvalidGraphic(std::string("Cannot assign a ") + source.ClassType().Name +
                              " to a TIcon");
    }
    image_ = icon->image_;
    Changed();
}

} // namespace quarnel
