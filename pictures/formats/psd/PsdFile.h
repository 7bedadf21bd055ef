// SPDX-License-Identifier: MIT
// The on-disk layout of Photoshop files (PSD, and the large-document form PSB): all big-endian.
#pragma once

#include "pictures/ByteReader.h"
#include "pictures/formats/ReaderMessages.h"

#include <cstddef>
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

// Where the header's fields lie; six reserved bytes follow the version.
inline constexpr std::size_t kSignatureOffset = 0;
inline constexpr std::size_t kVersionOffset = 4;
inline constexpr std::size_t kChannelsOffset = 12;
inline constexpr std::size_t kHeightOffset = 14;
inline constexpr std::size_t kWidthOffset = 18;
inline constexpr std::size_t kDepthOffset = 22;
inline constexpr std::size_t kModeOffset = 24;
inline constexpr std::size_t kHeaderSize = 26;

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

// Reads the header, leaving the reader at the colour mode data that follows it.
inline Header ReadHeader(ByteReader& in) {
    in.Seek(kHeaderSize);
    Header h;
    h.Signature = in.U32BEAt(kSignatureOffset);
    h.Version = in.U16BEAt(kVersionOffset);
    h.Channels = in.U16BEAt(kChannelsOffset);
    h.Height = in.U32BEAt(kHeightOffset);
    h.Width = in.U32BEAt(kWidthOffset);
    h.Depth = in.U16BEAt(kDepthOffset);
    h.Mode = in.U16BEAt(kModeOffset);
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
