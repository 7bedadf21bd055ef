// The on-disk layout of a Truevision Targa file: an 18-byte little-endian header, the image ID,
// the colour map, then the pixels.
#pragma once

#include "imaging/formats/ByteReader.h"

#include <cstdint>

namespace quarnel::targa {

enum ImageType : std::uint8_t {
    kColorMapped = 1,
    kTrueColor = 2,
    kGrey = 3,
    kRunLength = 8, // added to the three types above
};

// Image descriptor bits.
inline constexpr std::uint8_t kAlphaBitsMask = 0x0F;
inline constexpr std::uint8_t kRightToLeft = 0x10;
inline constexpr std::uint8_t kTopToBottom = 0x20;

struct Header {
    std::uint8_t IdLength = 0;
    std::uint8_t ColorMapType = 0;
    std::uint8_t ImageType = 0;
    std::uint16_t ColorMapFirst = 0;
    std::uint16_t ColorMapLength = 0;
    std::uint8_t ColorMapEntryBits = 0;
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint8_t PixelDepth = 0;
    std::uint8_t Descriptor = 0;
};

inline Header ReadHeader(ByteReader& in) {
    Header h;
    h.IdLength = in.U8();
    h.ColorMapType = in.U8();
    h.ImageType = in.U8();
    h.ColorMapFirst = in.U16LE();
    h.ColorMapLength = in.U16LE();
    h.ColorMapEntryBits = in.U8();
    in.Skip(4); // x and y origin on the display
    h.Width = in.U16LE();
    h.Height = in.U16LE();
    h.PixelDepth = in.U8();
    h.Descriptor = in.U8();
    return h;
}

} // namespace quarnel::targa
