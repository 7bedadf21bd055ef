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
    case kGrayscale:
    case kDuotone:
        break;
    case kRgb:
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

TColor PixelColor(std::uint16_t mode, const std::vector<Plane>& planes, std::size_t i) {
    switch (mode) {
    case kCmyk:
        return CmykToRgb(planes[0][i], planes[1][i], planes[2][i], planes[3][i]);
    case kLab:
        return LabToRgb(planes[0][i], planes[1][i], planes[2][i]);
    case kRgb:
        return {planes[0][i], planes[1][i], planes[2][i]};
    default:
        return {planes[0][i], planes[0][i], planes[0][i]};
    }
}

TBitmap Compose(const Header& h, const std::vector<Plane>& planes, bool alpha,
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
    const int pixelBytes = indexed ? 1 : alpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * h.Width + static_cast<std::size_t>(x);
            std::uint8_t* out = row + static_cast<std::size_t>(x) * pixelBytes;
            if (indexed) {
                out[0] = planes[0][i];
                continue;
            }
            const TColor c = PixelColor(h.Mode, planes, i);
            out[0] = c.Blue;
            out[1] = c.Green;
            out[2] = c.Red;
            if (alpha) {
                out[3] = planes.back()[i];
            }
        }
    }
    return bitmap;
}

TBitmap DecodePsd(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes, kMessages.Truncated());
    if (in.Remaining() < kHeaderSize) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    const Header h = ReadHeader(in);
    if (h.Signature != kSignature || (h.Version != kVersionPsd && h.Version != kVersionPsb)) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    const std::uint32_t maxSide = h.Large() ? 300000 : 30000;
    if (h.Channels < 1 || h.Channels > 56 || h.Width == 0 || h.Height == 0 || h.Width > maxSide ||
        h.Height > maxSide) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    const int colorChannels = ColorChannels(h);
    if (h.Channels < colorChannels) {
        throw EInvalidGraphic(kMessages.Invalid());
    }

    const auto modeData = in.Bytes(in.U32BE());
    in.Skip(in.U32BE()); // image resources
    const std::uint64_t layerLength = ReadLength(in, h.Large());
    if (layerLength > in.Remaining()) {
        in.Fail();
    }
    const auto layerSection = in.Bytes(static_cast<std::size_t>(layerLength));
    const bool alpha = h.Mode != kBitmap && h.Mode != kIndexed && h.Channels > colorChannels &&
                       MergedAlpha(layerSection, h.Large());

    const std::uint16_t outputBits = alpha ? 32 : (colorChannels == 1 ? 8 : 24);
    CheckPictureSize(h.Width, h.Height, outputBits, in.Remaining(), kMessages.TooLarge());
    const auto planes = ReadPlanes(in, h, colorChannels + (alpha ? 1 : 0));
    return Compose(h, planes, alpha, modeData);
}

} // namespace
} // namespace psd

void TPSDGraphic::LoadFromStream(TStream& stream) {
    const std::vector<std::uint8_t> bytes = stream.ReadRest();
    TBitmap::operator=(psd::DecodePsd(bytes));
}

} // namespace quarnel
