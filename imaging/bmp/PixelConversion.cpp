// SPDX-License-Identifier: MIT
#include "imaging/bmp/PixelConversion.h"

#include "imaging/Exceptions.h"
#include "imaging/bmp/BmpFormat.h"

#include <bit>
#include <cstring>

namespace quarnel {

using bmp::U16;
using bmp::U32;

// A channel's value v of at most max widens to 8 bits as v * 255 / max, rounded: 0 stays 0 and
// max becomes 255 whatever the channel's width.
TRowConverter::Channel::Channel(std::uint32_t mask)
    : Mask(mask), Shift(mask == 0 ? 0 : std::countr_zero(mask)), Max(mask >> Shift) {}

// A zero mask gives Max 0, so a channel the masks leave out reads as 0 instead of dividing by
// zero. Example for the 5-5-5 red mask 0x7C00: Shift is 10 and Max 31, so a stored 16 gives (16 *
// 255 + 15) / 31 = 132.
std::uint8_t TRowConverter::Channel::operator()(std::uint32_t pixel) const {
    if (Max == 0) {
        return 0;
    }
    // v is 64-bit, so v * 255 cannot overflow even for a channel 32 bits wide.
    const std::uint64_t v = (pixel & Mask) >> Shift;
    return static_cast<std::uint8_t>((v * 255 + Max / 2) / Max);
}

TRowConverter::TRowConverter(const TBitmapImage& image) : image_(image) {
    // IndexLookup returns an array of kMaxColors entries; the assertion keeps lookup_ assignable
    // from it.
    static_assert(std::tuple_size_v<decltype(lookup_)> == bmp::kMaxColors);
    // Such pictures, like 24-bit ones below, keep kind_ Stored, so Row hands out their own rows
    // without converting.
    if (image.HandleType == TBitmapHandleType::bmDDB) {
        return; // rows of the device's own 24-bit format
    }
    switch (image.BitCount) {
    case 1:
    case 2:
    case 4:
    case 8:
        kind_ = Kind::Indexed;
        lookup_ = bmp::IndexLookup(image.Colors);
        return;
    case 16:
    case 32:
        // 32-bit pixels without masks go to Quads, which copies bytes instead of decoding
        // channels; 16 bits under BI_RGB stay BitFields with fixed masks.
        if (image.BitCount == 32 && image.Compression == BI_RGB) {
            kind_ = Kind::Quads;
            return;
        }
        kind_ = Kind::BitFields;
        // 16 bits without masks are 5-5-5.
        if (image.Compression == BI_RGB) {
            red_ = Channel(0x7C00);
            green_ = Channel(0x03E0);
            blue_ = Channel(0x001F);
        } else {
            red_ = Channel(image.Masks[0]);
            green_ = Channel(image.Masks[1]);
            blue_ = Channel(image.Masks[2]);
        }
        return;
    case 24:
        return;
    // Any other bit count, such as 0, is refused at construction, before any row is read.
    default:
        throw EInvalidGraphic(messages::kInvalidBitmap);
    }
}

const std::uint8_t* TRowConverter::Row(int y, std::uint8_t* out) const {
    const std::uint8_t* in = image_.Row(y);
    switch (kind_) {
    case Kind::Stored:
        return in;
    case Kind::Indexed:
        ConvertIndexed(in, out);
        break;
    case Kind::BitFields:
        ConvertBitFields(in, out);
        break;
    case Kind::Quads:
        ConvertQuads(in, out);
        break;
    }
    return out;
}

// Palette indices of 1, 2, 4 or 8 bits, the first pixel in the high bits of each byte.
void TRowConverter::ConvertIndexed(const std::uint8_t* in, std::uint8_t* out) const {
    // Example with 4 bits: perByte is 2, so pixel 2 shifts byte 1 right by 4 (the high nibble) and
    // pixel 3 shifts it by 0 (the low nibble). Any index finds an entry, since the lookup covers
    // all 256.
    const int bits = image_.BitCount;
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (int x = 0; x < image_.Width; ++x, out += 3) {
        const unsigned index =
            bits == 8 ? in[x] : (in[x / perByte] >> (8 - bits * (x % perByte + 1))) & mask;
        const TRGBQuad& color = lookup_[index];
        out[0] = color.Blue;
        out[1] = color.Green;
        out[2] = color.Red;
    }
}

// Blue, green, red and a byte that does not count.
void TRowConverter::ConvertQuads(const std::uint8_t* in, std::uint8_t* out) const {
    for (int x = 0; x < image_.Width; ++x, in += 4, out += 3) {
        std::memcpy(out, in, 3);
    }
}

// 16 or 32-bit pixels whose channels the masks pick out.
void TRowConverter::ConvertBitFields(const std::uint8_t* in, std::uint8_t* out) const {
    const bool wide = image_.BitCount == 32;
    for (int x = 0; x < image_.Width; ++x, out += 3) {
        const auto at = static_cast<std::size_t>(x);
        const std::uint32_t pixel = wide ? U32(in + 4 * at) : U16(in + 2 * at);
        out[0] = blue_(pixel);
        out[1] = green_(pixel);
        out[2] = red_(pixel);
    }
}

std::shared_ptr<TBitmapImage> ConvertTo24Bit(const TBitmapImage& image) {
    const TRowConverter converter(image);
    auto result = std::make_shared<TBitmapImage>();
    result->Width = image.Width;
    // The negative height gives the copy top-down storage, the bitmap convention, whatever the
    // source's row order.
    result->Height = -image.AbsHeight();
    result->Colors = image.Colors; // kept as the display palette
    result->XPelsPerMeter = image.XPelsPerMeter;
    result->YPelsPerMeter = image.YPelsPerMeter;
    result->RowBytes = TBitmapImage::RowBytesFor(static_cast<std::uint32_t>(image.Width), 24);
    result->Pixels =
        TPixelBuffer::Zeroed(result->RowBytes * static_cast<std::size_t>(image.AbsHeight()));
    // Only Width * 3 bytes are copied; the padding up to RowBytes stays zero from Zeroed.
    const std::size_t rowBytes = static_cast<std::size_t>(image.Width) * 3;
    for (int y = 0; y < result->AbsHeight(); ++y) {
        std::uint8_t* out = result->Row(y);
        const std::uint8_t* row = converter.Row(y, out);
        // A converted row was already written straight into the result, so only a Stored row,
        // which points into the source, needs copying.
        if (row != out) {
            std::memcpy(out, row, rowBytes);
        }
    }
    return result;
}

} // namespace quarnel
