// SPDX-License-Identifier: MIT
// The on-disk layout of an SGI image file: a 512-byte big-endian header, then either the channels
// one after another (verbatim) or the row offset and length tables and the run-length rows.
#pragma once

#include "pictures/ByteReader.h"

#include <cstddef>
#include <cstdint>

namespace quarnel::sgi {

inline constexpr std::uint16_t kMagic = 474;

// Where the header's fields lie. The smallest and largest pixel values (12 and 16), a dummy word
// (20) and the name (24) are not read.
inline constexpr std::size_t kMagicOffset = 0;
inline constexpr std::size_t kStorageOffset = 2;
inline constexpr std::size_t kBytesPerChannelOffset = 3;
inline constexpr std::size_t kDimensionOffset = 4;
inline constexpr std::size_t kWidthOffset = 6;
inline constexpr std::size_t kHeightOffset = 8;
inline constexpr std::size_t kChannelsOffset = 10;
inline constexpr std::size_t kColorMapOffset = 104;
inline constexpr std::size_t kHeaderSize = 512;

enum Storage : std::uint8_t { kVerbatim = 0, kRunLength = 1 };

struct Header {
    std::uint8_t Storage = 0;
    std::uint8_t BytesPerChannel = 0;
    std::uint16_t Dimension = 0;
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint16_t Channels = 0;
    std::uint32_t ColorMap = 0; // 0 for an ordinary picture
};

// Reads the header, leaving the reader at the first byte past it.
inline Header ReadHeader(ByteReader& in) {
    in.Seek(kHeaderSize);
    Header h;
    h.Storage = in.U8At(kStorageOffset);
    h.BytesPerChannel = in.U8At(kBytesPerChannelOffset);
    h.Dimension = in.U16BEAt(kDimensionOffset);
    h.Width = in.U16BEAt(kWidthOffset);
    h.Height = in.U16BEAt(kHeightOffset);
    h.Channels = in.U16BEAt(kChannelsOffset);
    h.ColorMap = in.U32BEAt(kColorMapOffset);
    return h;
}

} // namespace quarnel::sgi
