// SPDX-License-Identifier: MIT
#include "pictures/formats/sgi/SGIGraphic.h"

#include "imaging/Stream.h"
#include "pictures/formats/GreyPalette.h"
#include "pictures/formats/PictureLimits.h"
#include "pictures/formats/ReaderMessages.h"
#include "pictures/formats/sgi/SgiFile.h"

#include <algorithm>

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TSGIGraphic, &TBitmap::Class);

namespace sgi {
namespace {

constexpr ReaderMessages kMessages("SGI");

// The channels of a picture, each a plane of 8-bit samples with the rows bottom row first.
// Two-byte samples keep their high byte.
class Planes {
public:
    Planes(std::size_t width, std::size_t height, std::size_t channels)
        : width_(width), height_(height), samples_(width * height * channels) {}

    std::uint8_t* Row(std::size_t channel, std::size_t fileRow) {
        return samples_.data() + (channel * height_ + fileRow) * width_;
    }
    std::size_t Width() const { return width_; }

private:
    std::size_t width_;
    std::size_t height_;
    std::vector<std::uint8_t> samples_;
};

std::size_t Sample(std::span<const std::uint8_t> data, std::size_t at, std::size_t sampleBytes) {
    return sampleBytes == 1 ? data[at] : static_cast<std::size_t>(data[at] << 8 | data[at + 1]);
}

// Verbatim rows; a short file leaves the rest zero.
void ReadVerbatim(ByteReader& in, Planes& planes, const Header& h, std::size_t channels) {
    const std::size_t sampleBytes = h.BytesPerChannel;
    for (std::size_t channel = 0; channel < channels; ++channel) {
        for (std::size_t fileRow = 0; fileRow < h.Height; ++fileRow) {
            const auto stored = in.UpTo(planes.Width() * sampleBytes);
            std::uint8_t* row = planes.Row(channel, fileRow);
            for (std::size_t x = 0; x * sampleBytes + sampleBytes <= stored.size(); ++x) {
                row[x] = stored[x * sampleBytes];
            }
        }
    }
}

// One run-length row: a counter sample, then that many samples to copy (high bit set) or one sample
// to repeat; a zero count ends the row. Runs beyond the width are dropped.
void UnpackRow(std::span<const std::uint8_t> data, std::size_t sampleBytes, std::uint8_t* row,
               std::size_t width) {
    std::size_t at = 0;
    std::size_t x = 0;
    while (x < width && at + sampleBytes <= data.size()) {
        const std::size_t counter = Sample(data, at, sampleBytes);
        at += sampleBytes;
        const std::size_t count = counter & 0x7F;
        if (count == 0) {
            break;
        }
        if (counter & 0x80) {
            for (std::size_t i = 0; i < count && x < width && at + sampleBytes <= data.size();
                 ++i) {
                row[x++] = data[at];
                at += sampleBytes;
            }
        } else {
            if (at + sampleBytes > data.size()) {
                break;
            }
            const std::uint8_t value = data[at];
            at += sampleBytes;
            const std::size_t end = std::min(width, x + count);
            std::fill(row + x, row + end, value);
            x = end;
        }
    }
}

// Run-length rows found through the offset and length tables; a row outside the file stays zero.
void ReadRunLength(ByteReader& in, std::span<const std::uint8_t> file, Planes& planes,
                   const Header& h, std::size_t channels) {
    const std::size_t tableEntries = std::size_t{h.Height} * h.Channels;
    const auto offsets = in.Bytes(tableEntries * 4);
    const auto lengths = in.Bytes(tableEntries * 4);
    ByteReader offsetTable(offsets, kMessages.Truncated());
    ByteReader lengthTable(lengths, kMessages.Truncated());
    for (std::size_t channel = 0; channel < channels; ++channel) {
        for (std::size_t fileRow = 0; fileRow < h.Height; ++fileRow) {
            const std::size_t offset = offsetTable.U32BE();
            const std::size_t length = lengthTable.U32BE();
            if (offset >= file.size()) {
                continue;
            }
            const auto data = file.subspan(offset, std::min(length, file.size() - offset));
            UnpackRow(data, h.BytesPerChannel, planes.Row(channel, fileRow), planes.Width());
        }
    }
}

TBitmap DecodeSgi(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes, kMessages.Truncated());
    if (bytes.size() < 2 || in.U16BEAt(kMagicOffset) != kMagic) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    const Header h = ReadHeader(in);
    if (h.Storage > kRunLength || h.BytesPerChannel < 1 || h.BytesPerChannel > 2 ||
        h.Dimension < 1 || h.Dimension > 3 || h.Width == 0 || (h.Dimension > 1 && h.Height == 0)) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    const std::uint16_t height = h.Dimension == 1 ? 1 : h.Height;
    const std::size_t channels = h.Dimension == 3 ? h.Channels : 1;
    if (h.ColorMap != 0 || channels < 1 || channels > 4) {
        throw EInvalidGraphic(kMessages.Unsupported("image format"));
    }
    const bool alpha = channels == 2 || channels == 4;
    const std::uint16_t bitCount = channels == 1 ? 8 : alpha ? 32 : 24;
    CheckPictureSize(h.Width, height, bitCount, in.Remaining(), kMessages.TooLarge());

    Header shape = h;
    shape.Height = height;
    shape.Channels = h.Dimension == 3 ? h.Channels : 1;
    Planes planes(h.Width, height, channels);
    if (h.Storage == kVerbatim) {
        ReadVerbatim(in, planes, shape, channels);
    } else {
        ReadRunLength(in, bytes, planes, shape, channels);
    }

    TBitmap picture;
    picture.NewImage(h.Width, height,
                     channels == 1 ? TPixelFormat::pf8bit
                     : alpha       ? TPixelFormat::pf32bit
                                   : TPixelFormat::pf24bit);
    const std::size_t outBytes = bitCount / 8u;
    // Grey with alpha fills blue, green and red from the one grey plane.
    const std::size_t colorPlanes = channels >= 3 ? 3 : 1;
    for (std::size_t fileRow = 0; fileRow < height; ++fileRow) {
        std::uint8_t* row = picture.ScanLine(static_cast<int>(height - 1 - fileRow));
        for (std::size_t x = 0; x < h.Width; ++x) {
            std::uint8_t* dst = row + x * outBytes;
            if (channels == 1) {
                *dst = planes.Row(0, fileRow)[x];
                continue;
            }
            for (std::size_t c = 0; c < 3; ++c) {
                dst[2 - c] = planes.Row(colorPlanes == 3 ? c : 0, fileRow)[x];
            }
            if (alpha) {
                dst[3] = planes.Row(channels - 1, fileRow)[x];
            }
        }
    }
    if (channels == 1) {
        picture.SetColors(GreyPalette(256));
    }
    return picture;
}

} // namespace
} // namespace sgi

void TSGIGraphic::LoadFromStream(TStream& stream) {
    TBitmap::operator=(sgi::DecodeSgi(TPixelBuffer::ReadRest(stream).Bytes()));
}

} // namespace quarnel
