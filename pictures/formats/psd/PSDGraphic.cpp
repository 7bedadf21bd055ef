// SPDX-License-Identifier: MIT
#include "pictures/formats/psd/PSDGraphic.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/formats/GreyPalette.h"
#include "pictures/formats/PictureLimits.h"
#include "pictures/formats/psd/PsdChannels.h"
#include "pictures/formats/psd/PsdColor.h"
#include "pictures/formats/psd/PsdFile.h"

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TPSDGraphic, &TBitmap::Class);

namespace psd {
namespace {

// The channels that make up a colour in the mode, checking the mode's depths.
int ColorChannels(const Header& h) {
    const bool depth8or16 = h.Depth == 8 || h.Depth == 16;
    bool depthOk = depth8or16;
    int channels = 1;
    switch (h.Mode) {
    case kBitmap:
        depthOk = h.Depth == 1;
        break;
    case kIndexed:
        depthOk = h.Depth == 8;
        break;
    case kDuotone:
        break;
    case kGrayscale: // and 32-bit floats in grey and RGB, as Photoshop writes them
        depthOk = depth8or16 || h.Depth == 32;
        break;
    case kRgb:
        depthOk = depth8or16 || h.Depth == 32;
        channels = 3;
        break;
    case kLab:
        channels = 3;
        break;
    case kCmyk:
        channels = 4;
        break;
    default:
        throw EInvalidGraphic(kMessages.Unsupported("colour mode"));
    }
    if (!depthOk) {
        throw EInvalidGraphic(kMessages.Unsupported("bit depth"));
    }
    return channels;
}

// Whether the layer section says the first extra channel is the merged picture's transparency:
// its layer count is negative then.
bool MergedAlpha(std::span<const std::uint8_t> layerSection, bool large) {
    ByteReader in(layerSection, kMessages.Invalid());
    if (in.Remaining() < (large ? 8u : 4u) + 2u || ReadLength(in, large) < 2) {
        return false;
    }
    return static_cast<std::int16_t>(in.U16BE()) < 0;
}

std::vector<TRGBQuad> IndexedPalette(std::span<const std::uint8_t> modeData) {
    if (modeData.size() < 768) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    std::vector<TRGBQuad> colors(256);
    for (std::size_t i = 0; i < 256; ++i) {
        colors[i] = {modeData[512 + i], modeData[256 + i], modeData[i], 0};
    }
    return colors;
}

// Where a channel's samples go in a picture of more than one byte a pixel: red, green and blue in
// their places, the colour channels of CMYK and Lab in the first three bytes until the pixels are
// converted (black waits in a plane of its own), transparency in the fourth; grey in the first
// byte until it is spread.
std::ptrdiff_t Slot(std::uint16_t mode, int channel, int colorChannels) {
    if (channel == colorChannels) {
        return 3;
    }
    if (mode == kRgb) {
        return 2 - channel;
    }
    return mode == kCmyk && channel == 3 ? -1 : channel;
}

// The pixels whose channels are stored in their slots, in the picture's colours.
void ConvertPixels(TBitmap& bitmap, std::uint16_t mode, std::size_t pixelBytes,
                   const std::vector<std::uint8_t>& black) {
    const std::size_t width = static_cast<std::size_t>(bitmap.Width());
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* out = bitmap.ScanLine(y);
        // Black only for CMYK.
        const std::uint8_t* k =
            black.empty() ? nullptr : black.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x, out += pixelBytes) {
            TColor c{};
            if (mode == kCmyk) {
                c = CmykToRgb(out[0], out[1], out[2], k[x]);
            } else if (mode == kLab) {
                c = LabToRgb(out[0], out[1], out[2]);
            } else {
                c = {out[0], out[0], out[0]};
            }
            out[0] = c.Blue;
            out[1] = c.Green;
            out[2] = c.Red;
        }
    }
}

TBitmap Compose(const Header& h, StreamBytes& file, int colorChannels, bool alpha,
                std::span<const std::uint8_t> modeData) {
    const int width = static_cast<int>(h.Width);
    const int height = static_cast<int>(h.Height);
    const bool indexed = h.Mode == kBitmap || h.Mode == kIndexed ||
                         (!alpha && (h.Mode == kGrayscale || h.Mode == kDuotone));
    TBitmap bitmap;
    if (indexed) {
        bitmap.NewImage(width, height, TPixelFormat::pf8bit);
        if (h.Mode == kBitmap) {
            bitmap.SetColors({{255, 255, 255, 0}, {0, 0, 0, 0}}); // a set bit is black
        } else {
            bitmap.SetColors(h.Mode == kIndexed ? IndexedPalette(modeData) : GreyPalette(256));
        }
    } else {
        bitmap.NewImage(width, height, alpha ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
    }
    const std::size_t pixelBytes = indexed ? 1 : alpha ? 4 : 3;
    std::vector<std::uint8_t> black(h.Mode == kCmyk ? std::size_t{h.Width} * h.Height : 0);
    ReadChannels(file, h, colorChannels + (alpha ? 1 : 0),
                 [&](int c, std::uint32_t y, const std::uint8_t* samples) {
                     const std::ptrdiff_t slot = Slot(h.Mode, c, colorChannels);
                     if (slot < 0) {
                         std::copy_n(samples, h.Width, &black[std::size_t{y} * h.Width]);
                         return;
                     }
                     std::uint8_t* out = bitmap.ScanLine(static_cast<int>(y)) + slot;
                     for (std::size_t x = 0; x < h.Width; ++x, out += pixelBytes) {
                         *out = samples[x];
                     }
                 });
    if (!indexed && h.Mode != kRgb) {
        ConvertPixels(bitmap, h.Mode, pixelBytes, black);
    }
    return bitmap;
}

std::uint64_t TakeLength(StreamBytes& file, bool large) {
    ByteReader in(Take(file, large ? 8 : 4), kMessages.Truncated());
    return ReadLength(in, large);
}

TBitmap DecodePsd(TStream& stream) {
    StreamBytes file(stream);
    if (file.Remaining() < kHeaderSize) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    ByteReader headerBytes(Take(file, kHeaderSize), kMessages.Truncated());
    Header h = ReadHeader(headerBytes);
    if (h.Signature != kSignature || (h.Version != kVersionPsd && h.Version != kVersionPsb)) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    const std::uint32_t maxSide = h.Large() ? 300000 : 30000;
    if (h.Channels < 1 || h.Channels > 56 || h.Width == 0 || h.Height == 0 || h.Width > maxSide ||
        h.Height > maxSide) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    // Multichannel files hold spot channels with no merged colour: shown as RGB from the first
    // three, as a file converted from RGB looks, or grey from the first.
    if (h.Mode == kMultichannel) {
        h.Mode = h.Channels >= 3 ? kRgb : kGrayscale;
    }
    const int colorChannels = ColorChannels(h);
    if (h.Channels < colorChannels) {
        throw EInvalidGraphic(kMessages.Invalid());
    }

    const auto modeBytes = Take(file, TakeLength(file, false));
    const std::vector<std::uint8_t> modeData(modeBytes.begin(), modeBytes.end());
    const std::uint64_t resources = TakeLength(file, false);
    if (resources > file.Remaining()) {
        throw EInvalidGraphic(kMessages.Truncated());
    }
    file.Skip(resources);
    const std::uint64_t layerLength = TakeLength(file, h.Large());
    if (layerLength > file.Remaining()) {
        throw EInvalidGraphic(kMessages.Truncated());
    }
    // Only the start of the layer section tells about the merged picture.
    const auto layerStart = file.Peek(16).first(std::min<std::uint64_t>(layerLength, 16));
    const bool alpha = h.Mode != kBitmap && h.Mode != kIndexed && h.Channels > colorChannels &&
                       MergedAlpha(layerStart, h.Large());
    file.Skip(layerLength);

    const std::uint16_t outputBits = alpha ? 32 : (colorChannels == 1 ? 8 : 24);
    CheckPictureSize(h.Width, h.Height, outputBits, file.Remaining(), kMessages.TooLarge());
    return Compose(h, file, colorChannels, alpha, modeData);
}

} // namespace
} // namespace psd

void TPSDGraphic::LoadFromStream(TStream& stream) {
    TBitmap::operator=(psd::DecodePsd(stream));
}

} // namespace quarnel
