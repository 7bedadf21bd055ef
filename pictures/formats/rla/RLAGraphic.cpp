// SPDX-License-Identifier: MIT
#include "pictures/formats/rla/RLAGraphic.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/formats/GreyPalette.h"
#include "pictures/formats/PictureLimits.h"
#include "pictures/formats/ReaderMessages.h"
#include "pictures/formats/rla/RlaFile.h"

#include <algorithm>

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TRLAGraphic, &TBitmap::Class);

namespace rla {
namespace {

constexpr ReaderMessages kMessages("RLA");

// Bytes a sample of the given bits takes; integer channels of 1 to 16 bits only.
int SampleBytes(std::int16_t storageType, std::int16_t bits) {
    if ((storageType != kByte && storageType != kWord) || bits < 1 || bits > 16) {
        throw EInvalidGraphic(kMessages.Unsupported("channel format"));
    }
    return bits > 8 ? 2 : 1;
}

// A count byte c then either one byte repeated c + 1 times (c >= 0) or -c literal bytes.
// Output beyond the channel is dropped; what the record does not fill stays zero.
void DecodeRuns(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) {
    std::fill(out.begin(), out.end(), 0);
    std::size_t i = 0;
    std::size_t done = 0;
    while (i < in.size() && done < out.size()) {
        const auto count = static_cast<std::int8_t>(in[i++]);
        if (count >= 0) {
            if (i == in.size()) {
                break;
            }
            const std::size_t n = std::min<std::size_t>(count + 1u, out.size() - done);
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(done), n, in[i++]);
            done += n;
        } else {
            const std::size_t literal = static_cast<std::size_t>(-count);
            const std::size_t n = std::min({literal, in.size() - i, out.size() - done});
            std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(i), n,
                        out.begin() + static_cast<std::ptrdiff_t>(done));
            i += literal;
            done += n;
        }
    }
}

// One channel of a scan line as 8-bit samples. Wider samples are stored as a run of all the high
// bytes, then all the low bytes.
class ChannelReader {
public:
    ChannelReader(std::size_t width, int sampleBytes, std::int16_t bits)
        : width_(width), sampleBytes_(sampleBytes), max_((1u << bits) - 1),
          decoded_(width * static_cast<std::size_t>(sampleBytes)) {}

    void Read(ByteReader& in, std::uint8_t* out, std::size_t stride) {
        const std::uint16_t length = in.U16BE();
        DecodeRuns(in.Bytes(length), decoded_);
        for (std::size_t x = 0; x < width_; ++x) {
            unsigned value = decoded_[x];
            if (sampleBytes_ == 2) {
                value = value << 8 | decoded_[width_ + x];
            }
            value = std::min(value, max_);
            out[x * stride] = static_cast<std::uint8_t>((value * 255 + max_ / 2) / max_);
        }
    }

private:
    std::size_t width_;
    int sampleBytes_;
    unsigned max_;
    std::vector<std::uint8_t> decoded_;
};

TBitmap DecodeRla(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes, kMessages.Truncated());
    if (in.Remaining() < kHeaderSize) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    const Header h = ReadHeader(in);
    const int width = h.Active.Right - h.Active.Left + 1;
    const int height = h.Active.Top - h.Active.Bottom + 1;
    if (width <= 0 || height <= 0 || h.ColorChannels <= 0 || h.MatteChannels < 0 ||
        h.AuxChannels < 0) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    const int colorBytes = SampleBytes(h.StorageType, h.ColorBits);
    const bool alpha = h.MatteChannels > 0;
    const int matteBytes = alpha ? SampleBytes(h.MatteType, h.MatteBits) : 0;
    const bool rgb = h.ColorChannels >= 3;

    // The offset table must be in the file before it sizes anything.
    const auto table = in.Bytes(std::size_t{4} * static_cast<unsigned>(height));
    const std::uint16_t outputBits = alpha ? 32 : rgb ? 24 : 8;
    CheckPictureSize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                     outputBits, in.Remaining(), kMessages.TooLarge());

    TBitmap bitmap;
    bitmap.NewImage(width, height,
                    alpha ? TPixelFormat::pf32bit
                    : rgb ? TPixelFormat::pf24bit
                          : TPixelFormat::pf8bit);
    if (!alpha && !rgb) {
        bitmap.SetColors(GreyPalette(256));
    }
    const std::size_t pixelBytes = alpha ? 4 : rgb ? 3 : 1;
    ChannelReader color(static_cast<std::size_t>(width), colorBytes, h.ColorBits);
    ChannelReader matte(static_cast<std::size_t>(width), alpha ? matteBytes : 1,
                        alpha ? h.MatteBits : std::int16_t{8});

    ByteReader offsets(table, kMessages.Truncated());
    for (int stored = 0; stored < height; ++stored) {
        in.Seek(offsets.U32BE());
        std::uint8_t* row =
            bitmap.ScanLine(height - 1 - stored); // the first scan line is the bottom
        // Red, green, blue to bytes 2, 1, 0; a grey picture's single channel to byte 0, or to all
        // three of a 32-bit pixel.
        const int used = rgb ? 3 : 1;
        for (int c = 0; c < used; ++c) {
            color.Read(in, row + (rgb ? 2 - c : 0), pixelBytes);
        }
        if (alpha) {
            for (int c = used; c < h.ColorChannels; ++c) {
                in.Skip(in.U16BE());
            }
            matte.Read(in, row + 3, pixelBytes);
            if (!rgb) {
                for (std::uint8_t* pixel = row; pixel < row + std::size_t{4} * width; pixel += 4) {
                    pixel[1] = pixel[2] = pixel[0];
                }
            }
        }
    }
    return bitmap;
}

} // namespace
} // namespace rla

void TRLAGraphic::LoadFromStream(TStream& stream) {
    TBitmap::operator=(rla::DecodeRla(TPixelBuffer::ReadRest(stream).Bytes()));
}

} // namespace quarnel
