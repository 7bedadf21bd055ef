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

// The pixels in file order, one row at a time, unpacked from run-length packets when compressed.
// Packets may run across rows. A short file leaves the missing pixels zero.
class PixelRows {
public:
    PixelRows(StreamBytes& in, std::size_t width, std::size_t pixelBytes, bool runLength)
        : in_(in), rowBytes_(width * pixelBytes), pixelBytes_(pixelBytes), runLength_(runLength),
          row_(rowBytes_) {}

    // The next row, or empty after the file's end.
    std::span<const std::uint8_t> Next() {
        if (ended_) {
            return {};
        }
        if (!runLength_) {
            const auto stored = in_.Peek(rowBytes_);
            if (stored.size() >= rowBytes_) {
                in_.Skip(rowBytes_);
                return stored.first(rowBytes_);
            }
            ended_ = true;
            std::fill(std::copy(stored.begin(), stored.end(), row_.begin()), row_.end(), 0);
            return row_;
        }
        // A packet header and one pixel for each pixel of the row at most.
        const auto stored = in_.Peek(rowBytes_ + rowBytes_ / pixelBytes_);
        const std::size_t used = Unpack(stored);
        in_.Skip(used);
        return row_;
    }

private:
    // Fills the row from the stored bytes; returns how many it used.
    std::size_t Unpack(std::span<const std::uint8_t> stored) {
        std::size_t at = 0;
        std::size_t done = 0;
        while (done < rowBytes_) {
            if (left_ == 0) {
                if (at == stored.size()) {
                    break;
                }
                const std::uint8_t packet = stored[at++];
                left_ = (packet & 0x7Fu) + 1u;
                repeat_ = (packet & 0x80) != 0;
                if (repeat_) {
                    if (stored.size() - at < pixelBytes_) {
                        left_ = 0;
                        break;
                    }
                    std::copy_n(&stored[at], pixelBytes_, pixel_);
                    at += pixelBytes_;
                }
            }
            const std::size_t n = std::min(left_, (rowBytes_ - done) / pixelBytes_);
            if (repeat_) {
                for (std::size_t i = 0; i < n; ++i, done += pixelBytes_) {
                    std::copy_n(pixel_, pixelBytes_, &row_[done]);
                }
                left_ -= n;
                continue;
            }
            // A literal cut by the file's end keeps the bytes it has.
            const std::size_t bytes = std::min(n * pixelBytes_, stored.size() - at);
            std::copy_n(&stored[at], bytes, &row_[done]);
            at += bytes;
            done += bytes;
            left_ -= n;
            if (bytes < n * pixelBytes_) {
                break;
            }
        }
        if (done < rowBytes_) {
            ended_ = true;
            std::fill(row_.begin() + static_cast<std::ptrdiff_t>(done), row_.end(), 0);
        }
        return at;
    }

    StreamBytes& in_;
    std::size_t rowBytes_;
    std::size_t pixelBytes_;
    bool runLength_;
    std::vector<std::uint8_t> row_;
    bool ended_ = false;
    std::size_t left_ = 0; // pixels of the current packet still to come
    bool repeat_ = false;
    std::uint8_t pixel_[4] = {};
};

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

// The largest header, image ID and colour map a file can have.
constexpr std::size_t kMostHeaderBytes = kHeaderSize + 255 + std::size_t{65535} * 4;

// One file row into a picture row, from left to right or mirrored.
void StoreRow(const std::uint8_t* src, std::uint8_t* row, std::size_t width, std::size_t pixelBytes,
              std::size_t outBytes, bool grey, bool mirrored) {
    if (!mirrored && (pixelBytes == outBytes)) {
        std::copy_n(src, width * pixelBytes, row); // stored as the picture holds it
        return;
    }
    for (std::size_t c = 0; c < width; ++c, src += pixelBytes) {
        const std::size_t x = mirrored ? width - 1 - c : c;
        if (outBytes == 1) {
            row[x] = *src;
            continue;
        }
        const TRGBQuad q =
            grey ? TRGBQuad{src[0], src[0], src[0], src[1]} : DecodeColor(src, pixelBytes);
        std::uint8_t* dst = row + x * outBytes;
        dst[0] = q.Blue;
        dst[1] = q.Green;
        dst[2] = q.Red;
        if (outBytes == 4) {
            dst[3] = q.Reserved;
        }
    }
}

TBitmap DecodeTarga(TStream& stream) {
    StreamBytes file(stream);
    ByteReader in(file.Peek(kMostHeaderBytes), kMessages.Truncated());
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
    file.Skip(in.Position());

    const bool indexed = h.PixelDepth == 8;
    const bool alpha = (h.Descriptor & kAlphaBitsMask) != 0 &&
                       (h.PixelDepth == 32 || (imageType == kGrey && h.PixelDepth == 16));
    const std::uint16_t bitCount = indexed ? 8 : alpha ? 32 : 24;
    CheckPictureSize(h.Width, h.Height, bitCount, stream.Remaining() + file.Peek(0).size(),
                     kMessages.TooLarge());

    TBitmap picture;
    picture.NewImage(h.Width, h.Height,
                     indexed ? TPixelFormat::pf8bit
                     : alpha ? TPixelFormat::pf32bit
                             : TPixelFormat::pf24bit);
    const std::size_t width = h.Width;
    const std::size_t pixelBytes = (h.PixelDepth + 7u) / 8u;
    PixelRows rows(file, width, pixelBytes, (h.ImageType & kRunLength) != 0);
    for (int fileRow = 0; fileRow < h.Height; ++fileRow) {
        const auto stored = rows.Next();
        if (stored.empty()) {
            break;
        }
        const int y = (h.Descriptor & kTopToBottom) ? fileRow : h.Height - 1 - fileRow;
        StoreRow(stored.data(), picture.ScanLine(y), width, pixelBytes, bitCount / 8u,
                 imageType == kGrey, (h.Descriptor & kRightToLeft) != 0);
    }
    if (indexed) {
        picture.SetColors(imageType == kColorMapped ? palette : GreyPalette(256));
    }
    return picture;
}

} // namespace
} // namespace targa

void TTargaGraphic::LoadFromStream(TStream& stream) {
    TBitmap::operator=(targa::DecodeTarga(stream));
}

} // namespace quarnel
