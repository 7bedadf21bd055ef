// The on-disk layout of Photoshop files (PSD, and the large-document form PSB): all big-endian.
#pragma once

#include "imaging/formats/ByteReader.h"
#include "imaging/formats/ReaderMessages.h"

#include <cstdint>

namespace quarnel::psd {

// What the reader, whose parts share this header, fails with.
inline constexpr ReaderMessages kMessages("PSD");

inline constexpr std::uint32_t kSignature = 0x38425053; // "8BPS"
inline constexpr std::uint16_t kVersionPsd = 1;
inline constexpr std::uint16_t kVersionPsb = 2;

enum ColorMode : std::uint16_t {
    kBitmap = 0,
    kGrayscale = 1,
    kIndexed = 2,
    kRgb = 3,
    kCmyk = 4,
    kMultichannel = 7,
    kDuotone = 8,
    kLab = 9,
};

enum Compression : std::uint16_t { kRaw = 0, kPackBits = 1 };

struct Header {
    std::uint32_t Signature = 0;
    std::uint16_t Version = 0;
    std::uint16_t Channels = 0;
    std::uint32_t Height = 0;
    std::uint32_t Width = 0;
    std::uint16_t Depth = 0;
    std::uint16_t Mode = 0;

    bool Large() const { return Version == kVersionPsb; }
};

inline Header ReadHeader(ByteReader& in) {
    Header h;
    h.Signature = in.U32BE();
    h.Version = in.U16BE();
    in.Skip(6);
    h.Channels = in.U16BE();
    h.Height = in.U32BE();
    h.Width = in.U32BE();
    h.Depth = in.U16BE();
    h.Mode = in.U16BE();
    return h;
}

// Section lengths and run-length byte counts are twice as wide in PSB files.
inline std::uint64_t ReadLength(ByteReader& in, bool large) {
    if (!large) {
        return in.U32BE();
    }
    const std::uint64_t high = in.U32BE();
    return high << 32 | in.U32BE();
}

} // namespace quarnel::psd
