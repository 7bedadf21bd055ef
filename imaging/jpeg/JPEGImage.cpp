// SPDX-License-Identifier: MIT
#include "imaging/jpeg/JPEGImage.h"

#include "imaging/Canvas.h"
#include "imaging/Exceptions.h"
#include "imaging/FileReplacement.h"
#include "imaging/Stream.h"
#include "imaging/jpeg/JpegDecoder.h"
#include "imaging/jpeg/JpegEncoder.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TJPEGImage, &TGraphic::Class);

namespace {
int ScaledSize(int size, TJPEGScale scale) {
    const int divisor = 1 << static_cast<int>(scale);
    return (size + divisor - 1) / divisor;
}

// The smallest of libjpeg's scales (down to 1/8, from least on) whose picture still covers the
// rectangle.
TJPEGScale CoveringScale(int width, int height, const TRect& rect, TJPEGScale least) {
    auto scale = least;
    while (scale != TJPEGScale::jsEighth) {
        const auto next = static_cast<TJPEGScale>(static_cast<int>(scale) + 1);
        if (ScaledSize(width, next) < rect.Width() || ScaledSize(height, next) < rect.Height()) {
            break;
        }
        scale = next;
    }
    return scale;
}
} // namespace

TJPEGImage::TJPEGImage() : settings_(JpegDefaultSettings) {}

int TJPEGImage::Width() const {
    return bitmap_ ? bitmap_->Width() : ScaledSize(data_.Width, settings_.Scale);
}

int TJPEGImage::Height() const {
    return bitmap_ ? bitmap_->Height() : ScaledSize(data_.Height, settings_.Scale);
}

void TJPEGImage::LoadFromStream(TStream& stream) {
    LoadJpegStream(stream);
}

void TJPEGImage::Draw(Canvas& canvas, const TRect& rect) {
    const TBitmap& bitmap = bitmap_ ? *bitmap_ : DrawnBitmap(rect);
    if (!bitmap.Empty()) {
        canvas.StretchDraw(rect, bitmap);
    }
}

// Drawn well below its size, the picture is decoded only as large as the drawing needs, which
// libjpeg does at a fraction of the work and memory, and kept for the next drawing at that size;
// the picture itself is decoded in full when it is asked for.
const TBitmap& TJPEGImage::DrawnBitmap(const TRect& rect) {
    const TJPEGScale scale = CoveringScale(data_.Width, data_.Height, rect, settings_.Scale);
    const bool fromFile = !data_.Bytes && !file_.empty();
    if (scale == settings_.Scale && !fromFile) {
        return DecodedBitmap();
    }
    if (!drawn_ || drawnScale_ != scale) {
        TJPEGSettings settings = settings_;
        settings.Scale = scale;
        auto drawn = std::make_unique<TBitmap>();
        bool paletteSet = false;
        if (fromFile) {
            TFileStream stream(file_, TFileStream::Mode::OpenRead);
            DecodeJpegStream(stream, settings, *drawn, paletteSet);
        } else {
            const std::span<const std::uint8_t> bytes =
                data_.Bytes ? std::span<const std::uint8_t>(*data_.Bytes)
                            : std::span<const std::uint8_t>();
            DecodeJpegData(bytes, settings, *drawn, paletteSet);
        }
        drawn_ = std::move(drawn);
        drawnScale_ = scale;
    }
    return *drawn_;
}

void TJPEGImage::Assign(const TGraphic& source) {
    if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(&source)) {
        data_ = jpeg->data_;
        file_ = jpeg->file_;
        bitmap_ = jpeg->bitmap_ ? std::make_unique<TBitmap>(*jpeg->bitmap_) : nullptr;
        drawn_.reset();
    } else if (const auto* bitmap = dynamic_cast<const TBitmap*>(&source)) {
        AssignBitmap(*bitmap);
    } else {
        throw EInvalidGraphic(std::string("Cannot assign a ") + source.ClassType().Name +
                              " to a TJPEGImage");
    }
    Changed();
}

void TJPEGImage::AssignBitmap(const TBitmap& bitmap) {
    data_ = TJPEGData();
    file_.clear();
    bitmap_ = std::make_unique<TBitmap>(bitmap);
    drawn_.reset();
}

void TJPEGImage::EncodeJpeg() {
    // An image without a picture encodes as an empty one.
    const TBitmap none;
    data_ = CompressBitmap(bitmap_ ? *bitmap_ : none, settings_);
    file_.clear();
}

const std::vector<std::uint8_t>& TJPEGImage::EncodedBytes() {
    if (!data_.Bytes && file_.empty()) {
        EncodeJpeg();
    }
    return LoadedBytes();
}

const std::vector<std::uint8_t>& TJPEGImage::LoadedBytes() {
    static const std::vector<std::uint8_t> none;
    if (!data_.Bytes && !file_.empty()) {
        TFileStream stream(file_, TFileStream::Mode::OpenRead);
        data_.Bytes.emplace(stream.ReadRest());
    }
    return data_.Bytes ? *data_.Bytes : none;
}

void TJPEGImage::SaveJpegStream(TStream& stream) {
    const std::vector<std::uint8_t>& bytes = EncodedBytes();
    if (!bytes.empty() && stream.Write(bytes.data(), bytes.size()) != bytes.size()) {
        throw EWriteError(messages::kStreamWrite);
    }
}

void TJPEGImage::SaveJpegFile(const std::string& path) {
    TFileReplacement file(path);
    file.Write(EncodedBytes());
}

void TJPEGImage::LoadJpegStream(TStream& stream) {
    data_ = TJPEGData();
    file_.clear();
    bitmap_.reset();
    drawn_.reset();
    const std::vector<std::uint8_t>& bytes = data_.Bytes.emplace(stream.ReadRest());
    if (!bytes.empty()) {
        const JpegHeader header = ReadJpegHeader(bytes);
        data_.Width = header.Width;
        data_.Height = header.Height;
        data_.Grayscale = header.Grayscale;
        settings_.ProgressiveEncoding = header.Progressive;
    }
    Changed();
}

void TJPEGImage::LoadJpegFile(const std::string& path) {
    TFileStream stream(path, TFileStream::Mode::OpenRead);
    LoadJpegStream(stream);
}

void TJPEGImage::LoadJpegFileForDrawing(const std::string& path) {
    TFileStream stream(path, TFileStream::Mode::OpenRead);
    if (stream.Size() == 0) {
        LoadJpegStream(stream);
        return;
    }
    const JpegHeader header = ReadJpegHeader(stream);
    data_ = TJPEGData{std::nullopt, header.Width, header.Height, header.Grayscale};
    file_ = path;
    bitmap_.reset();
    drawn_.reset();
    settings_.ProgressiveEncoding = header.Progressive;
    Changed();
}

void TJPEGImage::DecodeJpeg() {
    const std::vector<std::uint8_t>& bytes = LoadedBytes();
    bitmap_ = std::make_unique<TBitmap>();
    bool paletteSet = false;
    try {
        DecodeJpegData(bytes, settings_, *bitmap_, paletteSet);
    } catch (...) {
        if (paletteSet) {
            Changed();
        }
        throw;
    }
    if (paletteSet) {
        Changed();
    }
}

const TBitmap& TJPEGImage::DecodedBitmap() {
    if (!bitmap_) {
        DecodeJpeg();
    }
    return *bitmap_;
}

void TJPEGImage::CopyToBitmap(TBitmap& bitmap) {
    bitmap = DecodedBitmap();
}

} // namespace quarnel
