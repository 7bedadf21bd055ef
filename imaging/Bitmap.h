// SPDX-License-Identifier: MIT
// A raster picture: rows held as in a bitmap file (device-independent) or in the display's own
// format (device-dependent, 24-bit blue, green, red here). Copies share their pixel storage until
// one side changes.
#pragma once

#include "imaging/Graphic.h"
#include "imaging/SystemMemory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quarnel {

enum class TPixelFormat {
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit,
    pfCustom
};

enum class TBitmapHandleType { bmDIB, bmDDB };

inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr std::uint32_t BI_RLE8 = 1;
inline constexpr std::uint32_t BI_RLE4 = 2;
inline constexpr std::uint32_t BI_BITFIELDS = 3;

// Zero-filled pixel memory; large blocks come straight from the system (imaging/SystemMemory.h).
struct TPixelBuffer {
    std::unique_ptr<std::uint8_t, TSystemBlockFree> Data;
    std::size_t Size = 0;

    // Throws EOutOfMemory when the memory cannot be had.
    static TPixelBuffer Zeroed(std::size_t size);
    // The stream from its position to its end, for a decoder that needs a file whole: read into
    // memory that comes filled in as pixels do, so a large file costs no more to hold than its
    // picture.
    static TPixelBuffer ReadRest(TStream& stream);

    std::span<const std::uint8_t> Bytes() const { return {Data.get(), Size}; }
};

// One picture's pixels with the description they are stored under.
struct TBitmapImage {
    std::int32_t Width = 0;
    std::int32_t Height = 0; // negative: the rows are stored top row first
    std::uint16_t BitCount = 24;
    std::uint32_t Compression = BI_RGB;    // BI_RGB or BI_BITFIELDS
    std::uint32_t Masks[3] = {0, 0, 0};    // red, green, blue, for bit fields
    std::vector<TRGBQuad> Colors;          // colour table; the display palette above 8 bits
    std::vector<std::uint8_t> HeaderExtra; // header fields past the masks, carried unchanged
    std::int32_t XPelsPerMeter = 0;
    std::int32_t YPelsPerMeter = 0;
    std::uint32_t ClrImportant = 0;
    TBitmapHandleType HandleType = TBitmapHandleType::bmDIB;
    std::size_t RowBytes = 0;
    TPixelBuffer Pixels;

    static std::size_t RowBytesFor(std::uint32_t width, std::uint16_t bitCount) {
        return ((static_cast<std::uint64_t>(width) * bitCount + 31) & ~std::uint64_t{31}) / 8;
    }
    int AbsHeight() const { return Height < 0 ? -Height : Height; }
    // Row y counted from the top of the picture.
    std::uint8_t* Row(int y) const {
        const int stored = Height < 0 ? y : AbsHeight() - 1 - y;
        return Pixels.Data.get() + static_cast<std::size_t>(stored) * RowBytes;
    }
    TPixelFormat PixelFormat() const;
    std::unique_ptr<TBitmapImage> Clone() const;
};

class TBitmap : public TGraphic {
    QUARNEL_GRAPHIC_CLASS

public:
    TBitmap() = default;
    TBitmap(const TBitmap& other); // shares the pixels
    TBitmap& operator=(const TBitmap& other);

    int Width() const override { return image_ ? image_->Width : 0; }
    int Height() const override { return image_ ? image_->AbsHeight() : 0; }
    TPixelFormat PixelFormat() const {
        return image_ ? image_->PixelFormat() : TPixelFormat::pfDevice;
    }
    TBitmapHandleType HandleType() const {
        return image_ ? image_->HandleType : TBitmapHandleType::bmDIB;
    }

    // The stored picture, or null when empty. Shared with copies: never change it through here.
    const TBitmapImage* Image() const { return image_.get(); }
    // Row y counted from the top; the writable form makes the pixels private to this bitmap.
    const std::uint8_t* ScanLine(int y) const { return image_->Row(y); }
    std::uint8_t* ScanLine(int y);
    const std::vector<TRGBQuad>& Colors() const;

    // A new picture with zeroed pixels, rows stored top row first. 1, 4, 8, 24 and 32 bits.
    void NewImage(int width, int height, TPixelFormat format);
    void SetColors(std::vector<TRGBQuad> colors);
    // Replaces the picture and signals the change.
    void SetImage(std::shared_ptr<TBitmapImage> image);
    // Only pf24bit is supported: every stored format converts to blue, green, red rows.
    void SetPixelFormat(TPixelFormat format);

    void LoadFromStream(TStream& stream) override; // the BMP reader
    void Draw(Canvas& canvas, const TRect& rect) override;
    void Assign(const TGraphic& source) override;

private:
    void Unshare();

    std::shared_ptr<TBitmapImage> image_;
};

} // namespace quarnel
