// SPDX-License-Identifier: MIT
#include "pictures/metafile/Metafile.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/metafile/Players.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TMetafile, &TGraphic::Class);

void TMetafile::LoadFromStream(TStream& stream) {
    auto data = std::make_shared<const std::vector<std::uint8_t>>(stream.ReadRest());
    header_ = metafile::ReadMetafileHeader(*data);
    data_ = std::move(data);
    Changed();
}

void TMetafile::Draw(Canvas& canvas, const TRect& rect) {
    if (!data_ || rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    if (header_.Enhanced) {
        metafile::PlayEnhanced(*data_, header_, canvas, rect);
    } else {
        metafile::PlayWindows(*data_, header_, canvas, rect);
    }
}

void TMetafile::Assign(const TGraphic& source) {
    const auto* metafile = dynamic_cast<const TMetafile*>(&source);
    if (metafile == nullptr) {
        throw EInvalidGraphic(std::string("Cannot assign a ") + source.ClassType().Name +
                              " to a TMetafile");
    }
    header_ = metafile->header_;
    data_ = metafile->data_;
    Changed();
}

} // namespace quarnel
