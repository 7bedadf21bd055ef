// The on-disk layout of an Autodesk Animator picture or cel: a 32-byte little-endian header, 256
// palette entries of red, green and blue in 0..63, then one byte per pixel, top row first.
#pragma once

#include "imaging/formats/ByteReader.h"

#include <cstddef>
#include <cstdint>

namespace quarnel::autodesk {

inline constexpr std::uint16_t kMagic = 0x9119;
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kPaletteSize = 256 * 3;

struct Header {
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint8_t BitsPerPixel = 0;
    std::uint8_t Compression = 0;
};

// Reads the header after its magic number, leaving the reader at the palette.
inline Header ReadHeader(ByteReader& in) {
    Header h;
    h.Width = in.U16LE();
    h.Height = in.U16LE();
    in.Skip(4); // x and y position of a cel
    h.BitsPerPixel = in.U8();
    h.Compression = in.U8();
    in.Seek(kHeaderSize); // data size and reserved bytes
    return h;
}

} // namespace quarnel::autodesk
