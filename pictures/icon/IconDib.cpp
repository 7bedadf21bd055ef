// SPDX-License-Identifier: MIT
#include "imaging/Exceptions.h"
#include "pictures/ByteReader.h"
#include "pictures/icon/IconImage.h"

#include <algorithm>
#include <vector>

namespace quarnel::icon {
namespace {

bool Bit(const std::uint8_t* row, int x) {
    return (row[x / 8] >> (7 - x % 8) & 1) != 0;
}

// The palette index or packed colour of pixel x in a stored row.
TRGBQuad ColorAt(const std::uint8_t* row, int x, int bitCount,
                 const std::vector<TRGBQuad>& palette) {
    auto entry = [&](unsigned index) {
        return index < palette.size() ? palette[index] : TRGBQuad{};
    };
    switch (bitCount) {
    case 1:
        return entry(Bit(row, x) ? 1 : 0);
    case 4:
        return entry(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
    case 8:
        return entry(row[x]);
    case 24: {
        const std::uint8_t* pixel = row + std::size_t{3} * static_cast<std::size_t>(x);
        return {pixel[0], pixel[1], pixel[2], 0};
    }
    default: {
        const std::uint8_t* pixel = row + std::size_t{4} * static_cast<std::size_t>(x);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }
    }
}

} // namespace

std::shared_ptr<TBitmapImage> NewAlphaImage(int width, int height) {
    auto image = std::make_shared<TBitmapImage>();
    image->Width = width;
    image->Height = -height;
    image->BitCount = 32;
    image->RowBytes = TBitmapImage::RowBytesFor(static_cast<std::uint32_t>(width), 32);
    image->Pixels = TPixelBuffer::Zeroed(image->RowBytes * static_cast<std::size_t>(height));
    return image;
}

std::shared_ptr<TBitmapImage> DecodeIconDib(std::span<const std::uint8_t> data) {
    ByteReader reader(data, messages::kInvalidIcon);
    const std::uint32_t headerSize = reader.U32LE();
    const auto width = static_cast<std::int32_t>(reader.U32LE());
    const std::int32_t height = static_cast<std::int32_t>(reader.U32LE()) / 2;
    reader.Skip(2); // planes
    const std::uint16_t bitCount = reader.U16LE();
    const std::uint32_t compression = reader.U32LE();
    reader.Skip(12); // image size, resolution
    const std::uint32_t colorsUsed = reader.U32LE();
    if (width <= 0 || height <= 0 || compression != BI_RGB ||
        !(bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32)) {
        Invalid();
    }
    reader.Seek(headerSize);

    std::vector<TRGBQuad> palette;
    if (bitCount <= 8) {
        const std::uint32_t maxColors = 1u << bitCount;
        const std::uint32_t colors = colorsUsed == 0 ? maxColors : colorsUsed;
        if (colors > maxColors) {
            Invalid();
        }
        const auto table = reader.Bytes(std::size_t{colors} * 4);
        for (std::size_t i = 0; i < table.size(); i += 4) {
            palette.push_back({table[i], table[i + 1], table[i + 2], 0});
        }
    }

    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::size_t>(height);
    const std::size_t colorRowBytes = TBitmapImage::RowBytesFor(w, bitCount);
    const std::size_t maskRowBytes = TBitmapImage::RowBytesFor(w, 1);
    // Both sizes are checked against the data before anything is allocated.
    const auto colorRows = reader.Bytes(colorRowBytes * h);
    const bool hasMask = reader.Remaining() >= maskRowBytes * h;
    const auto maskRows = reader.UpTo(hasMask ? maskRowBytes * h : 0);

    bool ownAlpha = false;
    if (bitCount == 32) {
        for (std::size_t i = 3; i < colorRows.size(); i += 4) {
            ownAlpha = ownAlpha || colorRows[i] != 0;
        }
    }

    auto image = NewAlphaImage(width, height);
    for (int y = 0; y < height; ++y) {
        const std::size_t stored = h - 1 - static_cast<std::size_t>(y); // bottom row first
        const std::uint8_t* colorRow = colorRows.data() + stored * colorRowBytes;
        const std::uint8_t* maskRow = hasMask ? maskRows.data() + stored * maskRowBytes : nullptr;
        std::uint8_t* out = image->Row(y);
        for (int x = 0; x < width; ++x) {
            TRGBQuad color = ColorAt(colorRow, x, bitCount, palette);
            if (!ownAlpha) {
                color.Reserved = maskRow != nullptr && Bit(maskRow, x) ? 0 : 255;
            }
            std::uint8_t* pixel = out + std::size_t{4} * x;
            pixel[0] = color.Blue;
            pixel[1] = color.Green;
            pixel[2] = color.Red;
            pixel[3] = color.Reserved;
        }
    }
    return image;
}

} // namespace quarnel::icon
