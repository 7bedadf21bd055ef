// SPDX-License-Identifier: MIT
#include "pictures/formats/targa/TargaGraphic.h"

#include "imaging/Stream.h"
#include "pictures/formats/GreyPalette.h"
#include "pictures/formats/PictureLimits.h"
#include "pictures/formats/ReaderMessages.h"
#include "pictures/formats/targa/TargaFile.h"

#include <algorithm>

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TTargaGraphic, &TBitmap::Class);

namespace targa {
namespace {

constexpr ReaderMessages kMessages("Targa");

std::uint8_t Expand5(unsigned value) {
    value &= 31;
    return static_cast<std::uint8_t>(value << 3 | value >> 2);
}

// A colour stored in 2 (5-5-5), 3 or 4 bytes, blue first.
TRGBQuad DecodeColor(const std::uint8_t* p, std::size_t bytes) {
    switch (bytes) {
    case 2: {
        const unsigned v = p[0] | static_cast<unsigned>(p[1]) << 8;
        return {Expand5(v), Expand5(v >> 5), Expand5(v >> 10), 255};
    }
    case 3:
        return {p[0], p[1], p[2], 255};
    default:
        return {p[0], p[1], p[2], p[3]};
    }
}

// The 256 colours of a colour-mapped picture; the map's entries start at its first-entry index.
// The map is skipped when the picture does not use it.
std::vector<TRGBQuad> ReadColorMap(ByteReader& in, const Header& h, bool used) {
    const std::size_t entryBytes = (h.ColorMapEntryBits + 7u) / 8u;
    const auto map = in.Bytes(entryBytes * h.ColorMapLength);
    if (!used) {
        return {};
    }
    const auto bits = h.ColorMapEntryBits;
    if (bits != 15 && bits != 16 && bits != 24 && bits != 32) {
        throw EInvalidGraphic(kMessages.Unsupported("colour map"));
    }
    std::vector<TRGBQuad> palette(256);
    for (std::size_t e = 0, index = h.ColorMapFirst; e < h.ColorMapLength && index < 256;
         ++e, ++index) {
        palette[index] = DecodeColor(&map[e * entryBytes], entryBytes);
        palette[index].Reserved = 0;
    }
    return palette;
}

// The pixels in file order, unpacked from run-length packets when compressed. Packets may run
// across rows. A short file leaves the missing pixels zero.
std::vector<std::uint8_t> UnpackPixels(ByteReader& in, std::size_t count, std::size_t pixelBytes,
                                       bool runLength) {
    std::vector<std::uint8_t> pixels(count * pixelBytes);
    if (!runLength) {
        const auto stored = in.UpTo(pixels.size());
        std::copy(stored.begin(), stored.end(), pixels.begin());
        return pixels;
    }
    std::size_t done = 0;
    while (done < count && !in.AtEnd()) {
        const std::uint8_t packet = in.U8();
        const std::size_t n = std::min<std::size_t>((packet & 0x7Fu) + 1, count - done);
        std::uint8_t* out = pixels.data() + done * pixelBytes;
        if (packet & 0x80) {
            if (in.Remaining() < pixelBytes) {
                break;
            }
            const auto pixel = in.Bytes(pixelBytes);
            for (std::size_t i = 0; i < n; ++i) {
                std::copy(pixel.begin(), pixel.end(), out + i * pixelBytes);
            }
            done += n;
        } else {
            const auto stored = in.UpTo(n * pixelBytes);
            std::copy(stored.begin(), stored.end(), out);
            done += stored.size() / pixelBytes;
            if (stored.size() < n * pixelBytes) {
                break;
            }
        }
    }
    return pixels;
}

bool DepthSupported(int imageType, int depth) {
    switch (imageType) {
    case kColorMapped:
        return depth == 8;
    case kGrey:
        return depth == 8 || depth == 16;
    default:
        return depth == 15 || depth == 16 || depth == 24 || depth == 32;
    }
}

TBitmap DecodeTarga(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes, kMessages.Truncated());
    const Header h = ReadHeader(in);
    if (h.ColorMapType > 1) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    const int imageType = h.ImageType & ~kRunLength;
    if (imageType < kColorMapped || imageType > kGrey) {
        throw EInvalidGraphic(kMessages.Unsupported("image type"));
    }
    if (h.Width == 0 || h.Height == 0 || (imageType == kColorMapped && h.ColorMapType != 1)) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    if (!DepthSupported(imageType, h.PixelDepth)) {
        throw EInvalidGraphic(kMessages.Unsupported("pixel depth"));
    }
    in.Skip(h.IdLength);
    const auto palette = ReadColorMap(in, h, imageType == kColorMapped);

    const bool indexed = h.PixelDepth == 8;
    const bool alpha = (h.Descriptor & kAlphaBitsMask) != 0 &&
                       (h.PixelDepth == 32 || (imageType == kGrey && h.PixelDepth == 16));
    const std::uint16_t bitCount = indexed ? 8 : alpha ? 32 : 24;
    CheckPictureSize(h.Width, h.Height, bitCount, in.Remaining(), kMessages.TooLarge());

    const std::size_t width = h.Width;
    const std::size_t pixelBytes = (h.PixelDepth + 7u) / 8u;
    const auto pixels =
        UnpackPixels(in, width * h.Height, pixelBytes, (h.ImageType & kRunLength) != 0);

    TBitmap picture;
    picture.NewImage(h.Width, h.Height,
                     indexed ? TPixelFormat::pf8bit
                     : alpha ? TPixelFormat::pf32bit
                             : TPixelFormat::pf24bit);
    const std::size_t outBytes = bitCount / 8u;
    for (int fileRow = 0; fileRow < h.Height; ++fileRow) {
        const int y = (h.Descriptor & kTopToBottom) ? fileRow : h.Height - 1 - fileRow;
        std::uint8_t* row = picture.ScanLine(y);
        const std::uint8_t* fileRowPixels =
            &pixels[static_cast<std::size_t>(fileRow) * width * pixelBytes];
        if (indexed && !(h.Descriptor & kRightToLeft)) {
            std::copy_n(fileRowPixels, width, row);
            continue;
        }
        for (std::size_t c = 0; c < width; ++c) {
            const std::size_t x = (h.Descriptor & kRightToLeft) ? width - 1 - c : c;
            const std::uint8_t* src = fileRowPixels + c * pixelBytes;
            if (indexed) {
                row[x] = *src;
                continue;
            }
            const TRGBQuad q = imageType == kGrey ? TRGBQuad{src[0], src[0], src[0], src[1]}
                                                  : DecodeColor(src, pixelBytes);
            std::uint8_t* dst = row + x * outBytes;
            dst[0] = q.Blue;
            dst[1] = q.Green;
            dst[2] = q.Red;
            if (alpha) {
                dst[3] = q.Reserved;
            }
        }
    }
    if (indexed) {
        picture.SetColors(imageType == kColorMapped ? palette : GreyPalette(256));
    }
    return picture;
}

} // namespace
} // namespace targa

void TTargaGraphic::LoadFromStream(TStream& stream) {
    TBitmap::operator=(targa::DecodeTarga(stream.ReadRest()));
}

} // namespace quarnel
