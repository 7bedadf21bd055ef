// SPDX-License-Identifier: MIT
#include "pictures/metafile/Metafile.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/metafile/Players.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TMetafile, &TGraphic::Class);

namespace {

std::span<const std::uint8_t> Bytes(const TPixelBuffer& data) {
    return {data.Data.get(), data.Size};
}

} // namespace

void TMetafile::LoadFromStream(TStream& stream) {
    // A block from the system takes huge pages where it can: a large file's memory is then
    // filled in a few steps, not page by page, which on a virtual machine costs more than the
    // reading.
    auto data = std::make_shared<TPixelBuffer>(
        TPixelBuffer::Zeroed(static_cast<std::size_t>(stream.Remaining())));
    stream.ReadBuffer(data->Data.get(), data->Size);
    header_ = metafile::ReadMetafileHeader(Bytes(*data));
    data_ = std::move(data);
    Changed();
}

void TMetafile::Draw(Canvas& canvas, const TRect& rect) {
    if (!data_ || rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    if (header_.Enhanced) {
        metafile::PlayEnhanced(Bytes(*data_), header_, canvas, rect);
    } else {
        metafile::PlayWindows(Bytes(*data_), header_, canvas, rect);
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
