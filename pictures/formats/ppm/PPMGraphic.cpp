// SPDX-License-Identifier: MIT
#include "pictures/formats/ppm/PPMGraphic.h"

#include "imaging/Stream.h"
#include "pictures/ByteReader.h"
#include "pictures/formats/GreyPalette.h"
#include "pictures/formats/PictureLimits.h"
#include "pictures/formats/ReaderMessages.h"
#include "pictures/formats/ppm/PnmTokens.h"

#include <algorithm>

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TPPMGraphic, &TBitmap::Class);

namespace ppm {
namespace {

constexpr ReaderMessages kMessages("PPM");
constexpr std::uint32_t kMaxSide = 1u << 28;
constexpr std::uint32_t kMaxValue = 65535;

enum Kind { kPlainBitmap = 1, kPlainGrey, kPlainColor, kBitmap, kGrey, kColor };

struct Header {
    Kind FileKind = kBitmap;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t MaxValue = 1;
};

std::uint32_t HeaderNumber(Tokens& tokens, std::uint32_t limit) {
    const auto value = tokens.Number(limit);
    if (!value) {
        throw EInvalidGraphic(kMessages.Truncated());
    }
    return *value;
}

std::uint8_t Scale(std::uint32_t value, std::uint32_t maxValue) {
    value = std::min(value, maxValue);
    return static_cast<std::uint8_t>((value * 255u + maxValue / 2) / maxValue);
}

// Samples read one by one from plain text or from binary bytes, scaled to 0..255. Missing samples
// at the end of a short file are reported as absent.
class Samples {
public:
    Samples(std::span<const std::uint8_t> bytes, std::size_t position, const Header& h)
        : binary_(h.FileKind >= kBitmap), tokens_(bytes, position, kMessages.Invalid()),
          data_(bytes.subspan(std::min(position, bytes.size())), kMessages.Truncated()),
          maxValue_(h.MaxValue) {}

    std::optional<std::uint8_t> Next() {
        if (!binary_) {
            const auto value = tokens_.Number(UINT32_MAX / 255);
            return value ? std::optional(Scale(*value, maxValue_)) : std::nullopt;
        }
        const std::size_t size = maxValue_ > 255 ? 2 : 1;
        if (data_.Remaining() < size) {
            return std::nullopt;
        }
        return Scale(size == 1 ? data_.U8() : data_.U16BE(), maxValue_);
    }

    ByteReader& Data() { return data_; }
    Tokens& Text() { return tokens_; }

private:
    bool binary_;
    Tokens tokens_;
    ByteReader data_;
    std::uint32_t maxValue_;
};

// Black and white pictures as indices 0 (white) and 1 (black), as the file has them.
void ReadBits(Samples& samples, const Header& h, TBitmap& picture) {
    const std::size_t rowBytes = (h.Width + 7) / 8;
    for (std::uint32_t y = 0; y < h.Height; ++y) {
        std::uint8_t* row = picture.ScanLine(static_cast<int>(y));
        if (h.FileKind == kBitmap) {
            const auto stored = samples.Data().UpTo(rowBytes);
            for (std::uint32_t x = 0; x < h.Width && x / 8 < stored.size(); ++x) {
                row[x] = (stored[x / 8] >> (7 - x % 8)) & 1;
            }
            if (stored.size() < rowBytes) {
                return;
            }
            continue;
        }
        for (std::uint32_t x = 0; x < h.Width; ++x) {
            const auto bit = samples.Text().Bit();
            if (!bit) {
                return;
            }
            row[x] = *bit ? 1 : 0;
        }
    }
}

// Grey as palette indices, colour as blue, green, red.
void ReadSamples(Samples& samples, const Header& h, TBitmap& picture) {
    const bool color = h.FileKind == kPlainColor || h.FileKind == kColor;
    const std::size_t perPixel = color ? 3 : 1;
    for (std::uint32_t y = 0; y < h.Height; ++y) {
        std::uint8_t* row = picture.ScanLine(static_cast<int>(y));
        for (std::size_t x = 0; x < h.Width; ++x) {
            for (std::size_t c = 0; c < perPixel; ++c) {
                const auto sample = samples.Next();
                if (!sample) {
                    return;
                }
                row[x * perPixel + (color ? 2 - c : 0)] = *sample;
            }
        }
    }
}

TBitmap DecodePpm(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6') {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    Header h;
    h.FileKind = static_cast<Kind>(bytes[1] - '0');
    Tokens tokens(bytes, 2, kMessages.Invalid());
    h.Width = HeaderNumber(tokens, kMaxSide);
    h.Height = HeaderNumber(tokens, kMaxSide);
    const bool bits = h.FileKind == kPlainBitmap || h.FileKind == kBitmap;
    if (!bits) {
        h.MaxValue = HeaderNumber(tokens, kMaxValue);
    }
    if (h.Width == 0 || h.Height == 0 || h.MaxValue == 0) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    // Binary data starts after exactly one whitespace character.
    std::size_t dataStart = tokens.Position();
    if (h.FileKind >= kBitmap && dataStart < bytes.size()) {
        if (!Tokens::IsSpace(bytes[dataStart])) {
            throw EInvalidGraphic(kMessages.Invalid());
        }
        ++dataStart;
    }
    const bool color = h.FileKind == kPlainColor || h.FileKind == kColor;
    const std::uint16_t bitCount = color ? 24 : 8;
    CheckPictureSize(h.Width, h.Height, bitCount, bytes.size() - std::min(dataStart, bytes.size()),
                     kMessages.TooLarge());

    TBitmap picture;
    picture.NewImage(static_cast<int>(h.Width), static_cast<int>(h.Height),
                     color ? TPixelFormat::pf24bit : TPixelFormat::pf8bit);
    Samples samples(bytes, dataStart, h);
    if (bits) {
        ReadBits(samples, h, picture);
        picture.SetColors({TRGBQuad{255, 255, 255, 0}, TRGBQuad{0, 0, 0, 0}});
    } else {
        ReadSamples(samples, h, picture);
        if (!color) {
            picture.SetColors(GreyPalette(256));
        }
    }
    return picture;
}

} // namespace
} // namespace ppm

void TPPMGraphic::LoadFromStream(TStream& stream) {
    TBitmap::operator=(ppm::DecodePpm(TPixelBuffer::ReadRest(stream).Bytes()));
}

} // namespace quarnel
