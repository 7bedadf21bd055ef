// SPDX-License-Identifier: MIT
// The on-disk layout of a Truevision Targa file: an 18-byte little-endian header, the image ID,
// the colour map, then the pixels.
#pragma once

#include "pictures/ByteReader.h"

#include <cstddef>
#include <cstdint>

namespace quarnel::targa {

// Where the header's fields lie. The x and y origin on the display (8 and 10) are not read.
inline constexpr std::size_t kIdLengthOffset = 0;
inline constexpr std::size_t kColorMapTypeOffset = 1;
inline constexpr std::size_t kImageTypeOffset = 2;
inline constexpr std::size_t kColorMapFirstOffset = 3;
inline constexpr std::size_t kColorMapLengthOffset = 5;
inline constexpr std::size_t kColorMapEntryBitsOffset = 7;
inline constexpr std::size_t kWidthOffset = 12;
inline constexpr std::size_t kHeightOffset = 14;
inline constexpr std::size_t kPixelDepthOffset = 16;
inline constexpr std::size_t kDescriptorOffset = 17;
inline constexpr std::size_t kHeaderSize = 18;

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

// Reads the header, leaving the reader at the image ID that follows it.
inline Header ReadHeader(ByteReader& in) {
    in.Seek(kHeaderSize);
    Header h;
    h.IdLength = in.U8At(kIdLengthOffset);
    h.ColorMapType = in.U8At(kColorMapTypeOffset);
    h.ImageType = in.U8At(kImageTypeOffset);
    h.ColorMapFirst = in.U16LEAt(kColorMapFirstOffset);
    h.ColorMapLength = in.U16LEAt(kColorMapLengthOffset);
    h.ColorMapEntryBits = in.U8At(kColorMapEntryBitsOffset);
    h.Width = in.U16LEAt(kWidthOffset);
    h.Height = in.U16LEAt(kHeightOffset);
    h.PixelDepth = in.U8At(kPixelDepthOffset);
    h.Descriptor = in.U8At(kDescriptorOffset);
    return h;
}

} // namespace quarnel::targa
