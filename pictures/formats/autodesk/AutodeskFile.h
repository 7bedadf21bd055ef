// SPDX-License-Identifier: MIT
// The on-disk layout of an Autodesk Animator picture or cel: a 32-byte little-endian header, 256
// palette entries of red, green and blue in 0..63, then one byte per pixel, top row first.
#pragma once

#include "pictures/ByteReader.h"

#include <cstddef>
#include <cstdint>

namespace quarnel::autodesk {

inline constexpr std::uint16_t kMagic = 0x9119;

// Where the header's fields lie. The cel's position (6 and 8), its data size and the reserved
// bytes are not read.
inline constexpr std::size_t kMagicOffset = 0;
inline constexpr std::size_t kWidthOffset = 2;
inline constexpr std::size_t kHeightOffset = 4;
inline constexpr std::size_t kBitsPerPixelOffset = 10;
inline constexpr std::size_t kCompressionOffset = 11;
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kPaletteSize = std::size_t{256} * 3;

struct Header {
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint8_t BitsPerPixel = 0;
    std::uint8_t Compression = 0;
};

// Reads the header, leaving the reader at the palette.
inline Header ReadHeader(ByteReader& in) {
    in.Seek(kHeaderSize);
    Header h;
    h.Width = in.U16LEAt(kWidthOffset);
    h.Height = in.U16LEAt(kHeightOffset);
    h.BitsPerPixel = in.U8At(kBitsPerPixelOffset);
    h.Compression = in.U8At(kCompressionOffset);
    return h;
}

} // namespace quarnel::autodesk
