// The on-disk layout of a ZSoft PCX file: a 128-byte little-endian header, the run-length scan
// lines (each plane's bytes-per-line in turn), and for 256 colours a marker byte 0x0C and 768
// bytes of palette at the end of the file.
#pragma once

#include "imaging/formats/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace quarnel::pcx {

inline constexpr std::uint8_t kManufacturer = 0x0A;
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

// Reads the header after its manufacturer byte, leaving the reader at the first scan line.
inline Header ReadHeader(ByteReader& in) {
    Header h;
    in.Skip(1); // version
    h.Encoding = in.U8();
    h.BitsPerPixel = in.U8();
    h.XMin = in.U16LE();
    h.YMin = in.U16LE();
    h.XMax = in.U16LE();
    h.YMax = in.U16LE();
    in.Skip(4); // resolution
    h.Palette16 = in.Bytes(48);
    in.Skip(1); // reserved
    h.Planes = in.U8();
    h.BytesPerLine = in.U16LE();
    in.Seek(kHeaderSize);
    return h;
}

} // namespace quarnel::pcx
