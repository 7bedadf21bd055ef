// SPDX-License-Identifier: MIT
#include "pictures/formats/autodesk/AutodeskGraphic.h"

#include "imaging/Stream.h"
#include "pictures/formats/PictureLimits.h"
#include "pictures/formats/ReaderMessages.h"
#include "pictures/formats/autodesk/AutodeskFile.h"

#include <algorithm>

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TAutodeskGraphic, &TBitmap::Class);

namespace autodesk {
namespace {

constexpr ReaderMessages kMessages("Autodesk");

// 0..63 to 0..255; larger values are taken as full intensity.
std::uint8_t Expand6(std::uint8_t value) {
    return static_cast<std::uint8_t>((std::min<unsigned>(value, 63) * 255 + 31) / 63);
}

TBitmap DecodeAutodesk(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes, kMessages.Truncated());
    if (bytes.size() < 2 || in.U16LEAt(kMagicOffset) != kMagic) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    const Header h = ReadHeader(in);
    if (h.Width == 0 || h.Height == 0) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    if (h.BitsPerPixel != 8 || h.Compression != 0) {
        throw EInvalidGraphic(kMessages.Unsupported("image format"));
    }
    const auto rgb = in.Bytes(kPaletteSize);
    CheckPictureSize(h.Width, h.Height, 8, in.Remaining(), kMessages.TooLarge());

    TBitmap picture;
    picture.NewImage(h.Width, h.Height, TPixelFormat::pf8bit);
    // A short file leaves the missing rows zero.
    for (int y = 0; y < h.Height && !in.AtEnd(); ++y) {
        const auto stored = in.UpTo(h.Width);
        std::copy(stored.begin(), stored.end(), picture.ScanLine(y));
    }
    std::vector<TRGBQuad> colors(256);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        colors[i] =
            TRGBQuad{Expand6(rgb[i * 3 + 2]), Expand6(rgb[i * 3 + 1]), Expand6(rgb[i * 3]), 0};
    }
    picture.SetColors(std::move(colors));
    return picture;
}

} // namespace
} // namespace autodesk

void TAutodeskGraphic::LoadFromStream(TStream& stream) {
    TBitmap::operator=(autodesk::DecodeAutodesk(TPixelBuffer::ReadRest(stream).Bytes()));
}

} // namespace quarnel
