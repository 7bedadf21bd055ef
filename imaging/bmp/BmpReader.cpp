// SPDX-License-Identifier: MIT
#include "imaging/bmp/BmpReader.h"

#include "imaging/Exceptions.h"
#include "imaging/PixelBudget.h"
#include "imaging/Stream.h"
#include "imaging/bmp/BmpFormat.h"
#include "imaging/bmp/RleDecoder.h"

#include <algorithm>
#include <array>
#include <new>

namespace quarnel {
namespace {

using namespace bmp;

[[noreturn]] void Invalid() {
    throw EInvalidGraphic(messages::kInvalidBitmap);
}

bool IsHeaderSize(std::uint32_t size) {
    switch (size) {
    case kCoreHeaderSize:
    case kOs2ShortHeaderSize:
    case kInfoHeaderSize:
    case kV2HeaderSize:
    case kV3HeaderSize:
    case kOs2HeaderSize:
    case kV4HeaderSize:
    case kV5HeaderSize:
        return true;
    default:
        return false;
    }
}

bool IsOs2HeaderSize(std::uint32_t size) {
    return size == kOs2ShortHeaderSize || size == kOs2HeaderSize;
}

bool IsUncompressed(std::uint32_t compression) {
    return compression == BI_RGB || compression == BI_BITFIELDS;
}

// The combinations of bit count and compression a picture may be stored under.
bool IsStorable(const InfoHeader& h) {
    switch (h.Compression) {
    case BI_RGB:
        return h.BitCount == 1 || h.BitCount == 2 || h.BitCount == 4 || h.BitCount == 8 ||
               h.BitCount == 16 || h.BitCount == 24 || h.BitCount == 32;
    case BI_BITFIELDS:
        return h.BitCount == 16 || h.BitCount == 32;
    case BI_RLE8:
        return h.BitCount == 8 && h.Height > 0; // run-length pictures are always bottom-up
    case BI_RLE4:
        return h.BitCount == 4 && h.Height > 0;
    case kOs2Rle24:
        return h.BitCount == 24 && h.Height > 0;
    default:
        return false;
    }
}

std::uint32_t DefaultColorCount(std::uint16_t bitCount) {
    return bitCount == 1 || bitCount == 2 || bitCount == 4 || bitCount == 8 ? 1u << bitCount : 0;
}

// Zeroed pixel memory for a picture, refused when the file could not describe that much. Every
// pixel costs three bytes in a conversion whatever its storage: a few bytes of header claiming a
// vast 1-bit picture would make the encoder work for seconds.
TPixelBuffer NewPixels(const TBitmapImage& image, std::uint64_t fileBytes) {
    const auto width = static_cast<std::uint64_t>(image.Width);
    const auto height = static_cast<std::uint64_t>(image.AbsHeight());
    const std::uint64_t size = image.RowBytes * height;
    if (!WithinPixelBudget(width, height, std::max(size, 3 * width * height), fileBytes)) {
        Invalid();
    }
    return TPixelBuffer::Zeroed(static_cast<std::size_t>(size));
}

class BmpReader {
public:
    explicit BmpReader(TStream& stream)
        : source_(&stream), start_(stream.Position()), fileSize_(stream.Remaining()) {}

    std::shared_ptr<TBitmapImage> Read() {
        ReadFileHeader();
        ReadInfoHeader();
        if (!IsUncompressed(header_.Compression)) {
            CopyRest();
        }
        if (header_.Planes != 1) {
            Invalid();
        }
        ReadMasks();
        ReadColorTable();
        SkipToPixels();
        const std::uint64_t pixelBytes = std::min(source_->Remaining(), DataSize());
        CheckDimensions();
        return IsUncompressed(header_.Compression) ? ReadPixels(pixelBytes) : DecodeRun(pixelBytes);
    }

private:
    // A file without the file header (a clipboard DIB) starts with a known header size instead.
    void ReadFileHeader() {
        std::array<std::uint8_t, kFileHeaderSize> bytes{};
        source_->ReadBuffer(bytes.data(), bytes.size());
        if (U16(bytes.data()) == kSignature) {
            offBits_ = U32(bytes.data() + 10);
        } else if (IsHeaderSize(U32(bytes.data()))) {
            source_->Seek(start_);
        } else {
            Invalid();
        }
    }

    void ReadInfoHeader() {
        std::array<std::uint8_t, kV5HeaderSize> bytes{};
        source_->ReadBuffer(bytes.data(), 4);
        headerSize_ = U32(bytes.data());
        if (!IsHeaderSize(headerSize_)) {
            Invalid();
        }
        source_->ReadBuffer(bytes.data() + 4, headerSize_ - 4);
        if (headerSize_ == kCoreHeaderSize) {
            header_ = InfoHeader::DecodeCore(bytes.data());
            coreHeader_ = true;
            headerSize_ = kInfoHeaderSize;
            return;
        }
        // The fields a shorter header lacks read as zero.
        header_ = InfoHeader::Decode(bytes.data());
        if (IsOs2HeaderSize(headerSize_)) {
            if (header_.Compression == 3 || header_.Compression == 4) {
                header_.Compression += kOs2Codes;
            }
            return;
        }
        if (header_.Compression == BI_ALPHABITFIELDS) {
            header_.Compression = BI_BITFIELDS;
            alphaMask_ = true;
        }
        if (headerSize_ > kInfoHeaderSize) {
            if (header_.Compression == BI_BITFIELDS) {
                DecodeMasks(bytes.data() + kMasksOffset);
            }
            headerExtra_.assign(bytes.begin() + kMasksOffset + kMasksSize,
                                bytes.begin() + headerSize_);
        }
    }

    // Run-length data is decoded from a copy of everything the stream still holds.
    void CopyRest() {
        std::vector<std::uint8_t> bytes;
        try {
            bytes.resize(static_cast<std::size_t>(source_->Remaining()));
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory(messages::kOutOfMemory);
        }
        copyStart_ = FilePosition();
        source_->ReadBuffer(bytes.data(), bytes.size());
        copy_ = std::make_unique<TMemoryStream>(std::move(bytes));
        source_ = copy_.get();
    }

    // How far into the file the reading has come.
    std::uint64_t FilePosition() const {
        return copy_ ? copyStart_ + copy_->Position() : source_->Position() - start_;
    }

    // The pixel offset is followed where it skips bytes after the colour table and stays inside
    // the file, as other readers and cjpeg do; otherwise the pixels follow the table directly.
    void SkipToPixels() {
        const std::uint64_t position = FilePosition();
        if (offBits_ > position && offBits_ < fileSize_) {
            source_->Seek(source_->Position() + (offBits_ - position));
        }
    }

    void ReadMasks() {
        if (headerSize_ == kInfoHeaderSize && (header_.BitCount == 16 || header_.BitCount == 32) &&
            header_.Compression == BI_BITFIELDS) {
            std::array<std::uint8_t, kMasksSize + 4> bytes{};
            source_->ReadBuffer(bytes.data(), alphaMask_ ? bytes.size() : kMasksSize);
            DecodeMasks(bytes.data());
        }
    }

    void DecodeMasks(const std::uint8_t* bytes) {
        for (std::size_t i = 0; i < 3; ++i) {
            masks_[i] = U32(bytes + 4 * i);
        }
    }

    void ReadColorTable() {
        if (header_.ClrUsed == 0) {
            header_.ClrUsed = DefaultColorCount(header_.BitCount);
        }
        if (header_.ClrUsed > kMaxColors) {
            Invalid();
        }
        const std::size_t entrySize = coreHeader_ ? 3 : 4;
        std::array<std::uint8_t, kMaxColors * 4> bytes{};
        source_->ReadBuffer(bytes.data(), header_.ClrUsed * entrySize);
        colors_.resize(header_.ClrUsed);
        for (std::size_t i = 0; i < colors_.size(); ++i) {
            const std::uint8_t* entry = bytes.data() + i * entrySize;
            colors_[i] =
                TRGBQuad{entry[0], entry[1], entry[2], coreHeader_ ? std::uint8_t{0} : entry[3]};
        }
    }

    // The pixel data's size as the header gives it, or as the rows need when it gives none.
    std::uint64_t DataSize() const {
        if (header_.SizeImage != 0) {
            return header_.SizeImage;
        }
        return TBitmapImage::RowBytesFor(static_cast<std::uint32_t>(header_.Width),
                                         header_.BitCount) *
               AbsHeight();
    }

    std::uint64_t AbsHeight() const {
        return header_.Height < 0
                   ? std::uint64_t{0} - static_cast<std::uint64_t>(std::int64_t{header_.Height})
                   : static_cast<std::uint64_t>(header_.Height);
    }

    // A picture needs pixels, stored in a way this reader knows.
    void CheckDimensions() const {
        if (header_.Width <= 0 || header_.Height == 0 || AbsHeight() > kMaxPicturePixels ||
            !IsStorable(header_)) {
            Invalid();
        }
    }

    std::shared_ptr<TBitmapImage> NewImage() const {
        auto image = std::make_shared<TBitmapImage>();
        image->Width = header_.Width;
        image->Height = header_.Height;
        image->XPelsPerMeter = header_.XPelsPerMeter;
        image->YPelsPerMeter = header_.YPelsPerMeter;
        image->ClrImportant = header_.ClrImportant;
        return image;
    }

    // Stored exactly as in the file, read with one read into the picture's own memory.
    std::shared_ptr<TBitmapImage> ReadPixels(std::uint64_t pixelBytes) {
        auto image = NewImage();
        image->BitCount = header_.BitCount;
        image->Compression = header_.Compression;
        std::copy(masks_.begin(), masks_.end(), image->Masks);
        image->Colors = std::move(colors_);
        image->HeaderExtra = std::move(headerExtra_);
        image->RowBytes =
            TBitmapImage::RowBytesFor(static_cast<std::uint32_t>(header_.Width), header_.BitCount);
        image->Pixels = NewPixels(*image, source_->Remaining());
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(pixelBytes, image->Pixels.Size));
        source_->Read(image->Pixels.Data.get(), count);
        return image;
    }

    // Decoded into the device format: 24-bit blue, green, red, without a colour table.
    std::shared_ptr<TBitmapImage> DecodeRun(std::uint64_t pixelBytes) {
        auto image = NewImage();
        image->HandleType = TBitmapHandleType::bmDDB;
        image->RowBytes = TBitmapImage::RowBytesFor(static_cast<std::uint32_t>(header_.Width), 24);
        image->Pixels = NewPixels(*image, source_->Remaining());
        const auto& bytes = copy_->Bytes();
        const auto start = static_cast<std::size_t>(copy_->Position());
        DecodeRle(std::span(bytes).subspan(start, static_cast<std::size_t>(pixelBytes)),
                  header_.Compression, colors_, *image);
        return image;
    }

    TStream* source_;
    std::uint64_t start_;
    std::uint64_t fileSize_;
    std::uint32_t offBits_ = 0;
    std::unique_ptr<TMemoryStream> copy_;
    std::uint64_t copyStart_ = 0;
    std::uint32_t headerSize_ = 0;
    bool coreHeader_ = false;
    bool alphaMask_ = false;
    InfoHeader header_;
    std::array<std::uint32_t, 3> masks_{};
    std::vector<std::uint8_t> headerExtra_;
    std::vector<TRGBQuad> colors_;
};

} // namespace

std::shared_ptr<TBitmapImage> ReadBmp(TStream& stream) {
    if (stream.Remaining() == 0) {
        return nullptr;
    }
    return BmpReader(stream).Read();
}

} // namespace quarnel
