// The on-disk layout of an SGI image file: a 512-byte big-endian header, then either the channels
// one after another (verbatim) or the row offset and length tables and the run-length rows.
#pragma once

#include "imaging/formats/ByteReader.h"

#include <cstddef>
#include <cstdint>

namespace quarnel::sgi {

inline constexpr std::uint16_t kMagic = 474;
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

// Reads the header after its magic number, leaving the reader at the first byte past it.
inline Header ReadHeader(ByteReader& in) {
    Header h;
    h.Storage = in.U8();
    h.BytesPerChannel = in.U8();
    h.Dimension = in.U16BE();
    h.Width = in.U16BE();
    h.Height = in.U16BE();
    h.Channels = in.U16BE();
    in.Skip(4 + 4 + 4 + 80); // minimum, maximum, dummy, name
    h.ColorMap = in.U32BE();
    in.Seek(kHeaderSize);
    return h;
}

} // namespace quarnel::sgi
