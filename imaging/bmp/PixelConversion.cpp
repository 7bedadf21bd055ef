#include "imaging/bmp/PixelConversion.h"

#include "imaging/Exceptions.h"
#include "imaging/bmp/BmpFormat.h"

#include <bit>
#include <cstring>

namespace quarnel {
namespace {

using bmp::U16;
using bmp::U32;

void PutColor(std::uint8_t* out, const TRGBQuad& color) {
    out[0] = color.Blue;
    out[1] = color.Green;
    out[2] = color.Red;
}

// Palette indices of 1, 4 or 8 bits, the first pixel in the high bits of each byte.
void ConvertIndexed(const TBitmapImage& from, TBitmapImage& to) {
    const auto lookup = bmp::IndexLookup(from.Colors);
    const int bits = from.BitCount;
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (int y = 0; y < to.AbsHeight(); ++y) {
        const std::uint8_t* in = from.Row(y);
        std::uint8_t* out = to.Row(y);
        if (bits == 8) {
            for (int x = 0; x < from.Width; ++x, out += 3) {
                PutColor(out, lookup[in[x]]);
            }
            continue;
        }
        for (int x = 0; x < from.Width; ++x, out += 3) {
            const int shift = 8 - bits * (x % perByte + 1);
            PutColor(out, lookup[(in[x / perByte] >> shift) & mask]);
        }
    }
}

// One colour channel of a bit-field pixel. Its value v of at most max widens to 8 bits as
// v * 255 / max, rounded: 0 stays 0 and max becomes 255 whatever the channel's width.
class Channel {
public:
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), max_(mask >> shift_) {}

    std::uint8_t operator()(std::uint32_t pixel) const {
        if (max_ == 0) {
            return 0;
        }
        const std::uint64_t v = (pixel & mask_) >> shift_;
        return static_cast<std::uint8_t>((v * 255 + max_ / 2) / max_);
    }

private:
    std::uint32_t mask_;
    int shift_;
    std::uint64_t max_;
};

// 16 or 32-bit pixels whose channels the masks pick out; 16 bits without masks are 5-5-5.
void ConvertBitFields(const TBitmapImage& from, TBitmapImage& to) {
    const bool defaultMasks = from.Compression == BI_RGB;
    const Channel red(defaultMasks ? 0x7C00 : from.Masks[0]);
    const Channel green(defaultMasks ? 0x03E0 : from.Masks[1]);
    const Channel blue(defaultMasks ? 0x001F : from.Masks[2]);
    const bool wide = from.BitCount == 32;
    for (int y = 0; y < to.AbsHeight(); ++y) {
        const std::uint8_t* in = from.Row(y);
        std::uint8_t* out = to.Row(y);
        for (int x = 0; x < from.Width; ++x, out += 3) {
            const std::uint32_t pixel = wide ? U32(in + 4 * x) : U16(in + 2 * x);
            out[0] = blue(pixel);
            out[1] = green(pixel);
            out[2] = red(pixel);
        }
    }
}

// 32 bits without masks: blue, green, red and a byte that does not count.
void ConvertQuads(const TBitmapImage& from, TBitmapImage& to) {
    for (int y = 0; y < to.AbsHeight(); ++y) {
        const std::uint8_t* in = from.Row(y);
        std::uint8_t* out = to.Row(y);
        for (int x = 0; x < from.Width; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
}

void CopyRows(const TBitmapImage& from, TBitmapImage& to) {
    const std::size_t bytes = static_cast<std::size_t>(from.Width) * 3;
    for (int y = 0; y < to.AbsHeight(); ++y) {
        std::memcpy(to.Row(y), from.Row(y), bytes);
    }
}

} // namespace

std::shared_ptr<TBitmapImage> ConvertTo24Bit(const TBitmapImage& image) {
    auto result = std::make_shared<TBitmapImage>();
    result->Width = image.Width;
    result->Height = -image.AbsHeight();
    result->Colors = image.Colors; // kept as the display palette
    result->XPelsPerMeter = image.XPelsPerMeter;
    result->YPelsPerMeter = image.YPelsPerMeter;
    result->RowBytes = TBitmapImage::RowBytesFor(static_cast<std::uint32_t>(image.Width), 24);
    result->Pixels =
        TPixelBuffer::Zeroed(result->RowBytes * static_cast<std::size_t>(image.AbsHeight()));

    if (image.HandleType == TBitmapHandleType::bmDDB) {
        CopyRows(image, *result);
        return result;
    }
    switch (image.BitCount) {
    case 1:
    case 4:
    case 8:
        ConvertIndexed(image, *result);
        break;
    case 16:
        ConvertBitFields(image, *result);
        break;
    case 24:
        CopyRows(image, *result);
        break;
    case 32:
        if (image.Compression == BI_RGB) {
            ConvertQuads(image, *result);
        } else {
            ConvertBitFields(image, *result);
        }
        break;
    default:
        throw EInvalidGraphic(messages::kInvalidBitmap);
    }
    return result;
}

} // namespace quarnel
