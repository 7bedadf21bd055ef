// SPDX-License-Identifier: MIT
#include "imaging/Bitmap.h"

#include "imaging/Canvas.h"
#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "imaging/bmp/BmpReader.h"
#include "imaging/bmp/PixelConversion.h"

#include <cstring>

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TBitmap, &TGraphic::Class);

// The deleter keeps block.Mapped so that the memory is freed the way it was obtained; a null block
// throws rather than yielding an empty buffer.
TPixelBuffer TPixelBuffer::Zeroed(std::size_t size) {
    const TSystemBlock block = AllocateSystemBlock(size);
    TPixelBuffer buffer;
    buffer.Data = {block.Data, TSystemBlockFree{block.Mapped}};
    if (!buffer.Data) {
        throw EOutOfMemory(messages::kOutOfMemory);
    }
    buffer.Size = size;
    return buffer;
}

// Sized by Remaining(), then filled by one ReadBuffer of exactly that many bytes, which leaves the
// stream at its end.
TPixelBuffer TPixelBuffer::ReadRest(TStream& stream) {
    TPixelBuffer buffer = Zeroed(static_cast<std::size_t>(stream.Remaining()));
    stream.ReadBuffer(buffer.Data.get(), buffer.Size);
    return buffer;
}

// A device-dependent image is pfDevice whatever its BitCount. 16 bits without bit fields is 5-5-5
// (pf15bit); with bit fields only a green mask of 0x07E0 is pf16bit, so 0x03E0 gives pfCustom. 32
// bits with bit fields is pfCustom too.
TPixelFormat TBitmapImage::PixelFormat() const {
    if (HandleType == TBitmapHandleType::bmDDB) {
        return TPixelFormat::pfDevice;
    }
    switch (BitCount) {
    case 1:
        return TPixelFormat::pf1bit;
    case 4:
        return TPixelFormat::pf4bit;
    case 8:
        return TPixelFormat::pf8bit;
    case 16:
        if (Compression == BI_RGB) {
            return TPixelFormat::pf15bit;
        }
        return Masks[1] == 0x07E0 ? TPixelFormat::pf16bit : TPixelFormat::pfCustom;
    case 24:
        return TPixelFormat::pf24bit;
    case 32:
        return Compression == BI_RGB ? TPixelFormat::pf32bit : TPixelFormat::pfCustom;
    default:
        return TPixelFormat::pfCustom;
    }
}

// A deep copy: the pixels go into a new buffer, so changing the copy never touches the original.
std::unique_ptr<TBitmapImage> TBitmapImage::Clone() const {
    auto copy = std::make_unique<TBitmapImage>();
    copy->Width = Width;
    copy->Height = Height;
    copy->BitCount = BitCount;
    copy->Compression = Compression;
    std::memcpy(copy->Masks, Masks, sizeof Masks);
    copy->Colors = Colors;
    copy->HeaderExtra = HeaderExtra;
    copy->XPelsPerMeter = XPelsPerMeter;
    copy->YPelsPerMeter = YPelsPerMeter;
    copy->ClrImportant = ClrImportant;
    copy->HandleType = HandleType;
    copy->RowBytes = RowBytes;
    copy->Pixels = TPixelBuffer::Zeroed(Pixels.Size);
    if (Pixels.Size != 0) {
        std::memcpy(copy->Pixels.Data.get(), Pixels.Data.get(), Pixels.Size);
    }
    return copy;
}

// Shares other's image through the shared pointer; the TGraphic base is built fresh, not copied.
TBitmap::TBitmap(const TBitmap& other) : TGraphic(), image_(other.image_) {}

// Shares the pixels and signals Changed; assigning a bitmap to itself does nothing.
TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this != &other) {
        image_ = other.image_;
        Changed();
    }
    return *this;
}

const std::vector<TRGBQuad>& TBitmap::Colors() const {
    // A static empty table, so the reference returned for an empty bitmap stays valid.
    static const std::vector<TRGBQuad> none;
    return image_ ? image_->Colors : none;
}

void TBitmap::Unshare() {
    // Copy on write: a clone is made only while another owner holds the same image.
    if (image_ && image_.use_count() > 1) {
        image_ = image_->Clone();
    }
}

std::uint8_t* TBitmap::ScanLine(int y) {
    // Unshares before handing out a writable row. image_ must not be null, because Row
    // dereferences it.
    Unshare();
    return image_->Row(y);
}

void TBitmap::NewImage(int width, int height, TPixelFormat format) {
    // Any format other than 1, 4, 8 or 32 bits, pf15bit and pf16bit included, gets 24 bits.
    std::uint16_t bitCount = 24;
    switch (format) {
    case TPixelFormat::pf1bit:
        bitCount = 1;
        break;
    case TPixelFormat::pf4bit:
        bitCount = 4;
        break;
    case TPixelFormat::pf8bit:
        bitCount = 8;
        break;
    case TPixelFormat::pf32bit:
        bitCount = 32;
        break;
    default:
        break;
    }
    auto image = std::make_shared<TBitmapImage>();
    image->Width = width;
    image->Height = -height;
    image->BitCount = bitCount;
    // Rows are padded to 4 bytes: a width of 3 at 24 bits is 72 bits, rounded up to 96, which is
    // 12 bytes; a height of 2 then needs 24 bytes.
    image->RowBytes = TBitmapImage::RowBytesFor(static_cast<std::uint32_t>(width), bitCount);
    image->Pixels = TPixelBuffer::Zeroed(image->RowBytes * static_cast<std::size_t>(height));
    SetImage(std::move(image));
}

// On an empty bitmap the table is dropped and no change is signalled.
void TBitmap::SetColors(std::vector<TRGBQuad> colors) {
    Unshare();
    if (image_) {
        image_->Colors = std::move(colors);
        Changed();
    }
}

void TBitmap::SetImage(std::shared_ptr<TBitmapImage> image) {
    image_ = std::move(image);
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    // Only a conversion to 24 bits is done; any other format, an empty bitmap or one already at 24
    // bits is left alone.
    if (!image_ || format != TPixelFormat::pf24bit || PixelFormat() == TPixelFormat::pf24bit) {
        return;
    }
    // The converted image replaces the shared pointer, so copies keep the old pixels.
    SetImage(ConvertTo24Bit(*image_));
}

void TBitmap::LoadFromStream(TStream& stream) {
    SetImage(ReadBmp(stream));
}

void TBitmap::Draw(Canvas& canvas, const TRect& rect) {
    if (!Empty()) {
        canvas.StretchDraw(rect, *this);
    }
}

void TBitmap::Assign(const TGraphic& source) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(&source);
    if (bitmap == nullptr) {
        // Only another TBitmap is accepted, and its pixels are then shared; any other class throws
        // EInvalidGraphic naming that class.
        throw EInvalidGraphic(std::string("Cannot assign a ") + source.ClassType().Name +
                              " to a TBitmap");
    }
    *this = *bitmap;
}

} // namespace quarnel
