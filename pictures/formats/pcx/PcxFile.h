// SPDX-License-Identifier: MIT
// The on-disk layout of a ZSoft PCX file: a 128-byte little-endian header, the run-length scan
// lines (each plane's bytes-per-line in turn), and for 256 colours a marker byte 0x0C and 768
// bytes of palette at the end of the file.
#pragma once

#include "pictures/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace quarnel::pcx {

inline constexpr std::uint8_t kManufacturer = 0x0A;

// Where the header's fields lie. The version (1), resolution (12) and reserved byte (64) are not
// read.
inline constexpr std::size_t kManufacturerOffset = 0;
inline constexpr std::size_t kEncodingOffset = 2;
inline constexpr std::size_t kBitsPerPixelOffset = 3;
inline constexpr std::size_t kXMinOffset = 4;
inline constexpr std::size_t kYMinOffset = 6;
inline constexpr std::size_t kXMaxOffset = 8;
inline constexpr std::size_t kYMaxOffset = 10;
inline constexpr std::size_t kPalette16Offset = 16;
inline constexpr std::size_t kPlanesOffset = 65;
inline constexpr std::size_t kBytesPerLineOffset = 66;
inline constexpr std::size_t kHeaderSize = 128;
inline constexpr std::uint8_t kPaletteMarker = 0x0C;
inline constexpr std::size_t kTrailingPaletteSize = 1 + 256 * 3;

enum Encoding : std::uint8_t { kRaw = 0, kRunLength = 1 };

struct Header {
    std::uint8_t Encoding = 0;
    std::uint8_t BitsPerPixel = 0;
    std::uint16_t XMin = 0;
    std::uint16_t YMin = 0;
    std::uint16_t XMax = 0;
    std::uint16_t YMax = 0;
    std::span<const std::uint8_t> Palette16; // 16 entries of red, green, blue
    std::uint8_t Planes = 0;
    std::uint16_t BytesPerLine = 0;
};

// Reads the header, leaving the reader at the first scan line.
inline Header ReadHeader(ByteReader& in) {
    in.Seek(kHeaderSize);
    Header h;
    h.Encoding = in.U8At(kEncodingOffset);
    h.BitsPerPixel = in.U8At(kBitsPerPixelOffset);
    h.XMin = in.U16LEAt(kXMinOffset);
    h.YMin = in.U16LEAt(kYMinOffset);
    h.XMax = in.U16LEAt(kXMaxOffset);
    h.YMax = in.U16LEAt(kYMaxOffset);
    h.Palette16 = in.BytesAt(kPalette16Offset, 48);
    h.Planes = in.U8At(kPlanesOffset);
    h.BytesPerLine = in.U16LEAt(kBytesPerLineOffset);
    return h;
}

} // namespace quarnel::pcx
