// SPDX-License-Identifier: MIT
#include "pictures/formats/pcd/PCDGraphic.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/ByteReader.h"
#include "pictures/formats/ReaderMessages.h"
#include "pictures/formats/pcd/PcdFile.h"

#include <algorithm>
#include <cmath>

namespace quarnel {

QUARNEL_DEFINE_GRAPHIC_CLASS(TPCDGraphic, &TBitmap::Class);

namespace pcd {
namespace {

constexpr ReaderMessages kMessages("PCD");

std::uint8_t Clamp(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// Kodak's Photo YCC to RGB.
void YccToBgr(std::uint8_t y, std::uint8_t c1, std::uint8_t c2, std::uint8_t* out) {
    const double luma = 1.3584 * y;
    const double chroma1 = 2.2179 * (c1 - 156);
    const double chroma2 = 1.8215 * (c2 - 137);
    out[0] = Clamp(luma + chroma1);
    out[1] = Clamp(luma - 0.194 * chroma1 - 0.509 * chroma2);
    out[2] = Clamp(luma + chroma2);
}

TBitmap DecodePcd(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes, kMessages.Truncated());
    if (in.Remaining() < kSignatureOffset + kSignature.size()) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    in.Seek(kSignatureOffset);
    const auto signature = in.Bytes(kSignature.size());
    if (!std::equal(signature.begin(), signature.end(), kSignature.begin())) {
        throw EInvalidGraphic(kMessages.Invalid());
    }
    in.Seek(kAttributesOffset);
    const int quarterTurns = in.U8() & kQuarterTurnsMask;
    in.Seek(kBaseOffset);
    const auto base = in.Bytes(kBaseBytes);

    TBitmap bitmap;
    const bool upright = quarterTurns % 2 == 0;
    bitmap.NewImage(upright ? kBaseWidth : kBaseHeight, upright ? kBaseHeight : kBaseWidth,
                    TPixelFormat::pf24bit);
    // Where stored pixel (x, y) shows once the picture is turned counter-clockwise.
    const auto shown = [&bitmap, quarterTurns](int x, int y) {
        const auto column = [](int at) { return std::size_t{3} * static_cast<std::size_t>(at); };
        switch (quarterTurns) {
        case 1:
            return bitmap.ScanLine(kBaseWidth - 1 - x) + column(y);
        case 2:
            return bitmap.ScanLine(kBaseHeight - 1 - y) + column(kBaseWidth - 1 - x);
        case 3:
            return bitmap.ScanLine(x) + column(kBaseHeight - 1 - y);
        default:
            return bitmap.ScanLine(y) + column(x);
        }
    };
    constexpr std::size_t kChromaWidth = kBaseWidth / 2;
    for (int pair = 0; pair < kBaseHeight / 2; ++pair) {
        const std::uint8_t* rows = base.data() + static_cast<std::size_t>(pair) * kRowPairBytes;
        const std::uint8_t* c1 = rows + std::size_t{2} * kBaseWidth;
        const std::uint8_t* c2 = c1 + kChromaWidth;
        for (int half = 0; half < 2; ++half) {
            const std::uint8_t* luma = rows + static_cast<std::size_t>(half) * kBaseWidth;
            for (int x = 0; x < kBaseWidth; ++x) {
                YccToBgr(luma[x], c1[x / 2], c2[x / 2], shown(x, 2 * pair + half));
            }
        }
    }
    return bitmap;
}

} // namespace
} // namespace pcd

void TPCDGraphic::LoadFromStream(TStream& stream) {
    TBitmap::operator=(pcd::DecodePcd(TPixelBuffer::ReadRest(stream).Bytes()));
}

} // namespace quarnel
