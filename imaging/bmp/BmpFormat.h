// SPDX-License-Identifier: MIT
// The on-disk structures of bitmap files, decoded field by field from little-endian bytes.
#pragma once

#include "imaging/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarnel::bmp {

inline constexpr std::uint16_t kSignature = 0x4D42; // "BM"
inline constexpr std::size_t kFileHeaderSize = 14;
inline constexpr std::uint32_t kCoreHeaderSize = 12;
inline constexpr std::uint32_t kInfoHeaderSize = 40;
inline constexpr std::uint32_t kOs2ShortHeaderSize = 16; // OS/2 2.x, the fields up to the bit count
inline constexpr std::uint32_t kV2HeaderSize = 52;       // with the colour masks
inline constexpr std::uint32_t kV3HeaderSize = 56;       // with the alpha mask too
inline constexpr std::uint32_t kOs2HeaderSize = 64;      // OS/2 2.x in full
inline constexpr std::uint32_t kV4HeaderSize = 108;
inline constexpr std::uint32_t kV5HeaderSize = 124;
inline constexpr std::size_t kMasksOffset = 40; // inside a header larger than 40 bytes
inline constexpr std::size_t kMasksSize = 12;
inline constexpr std::size_t kMaxColors = 256;

// Four masks (red, green, blue, alpha) after a 40-byte header; the alpha is not shown.
inline constexpr std::uint32_t BI_ALPHABITFIELDS = 6;
// OS/2 2.x gives codes 3 and 4 other meanings; they are moved here, apart from the Windows codes.
inline constexpr std::uint32_t kOs2Codes = 0x10000;
inline constexpr std::uint32_t kOs2Huffman1D = kOs2Codes + 3;
inline constexpr std::uint32_t kOs2Rle24 = kOs2Codes + 4;

inline std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

// BITMAPINFOHEADER; a core header is widened into it.
struct InfoHeader {
    std::uint32_t Size = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint16_t Planes = 0;
    std::uint16_t BitCount = 0;
    std::uint32_t Compression = 0;
    std::uint32_t SizeImage = 0;
    std::int32_t XPelsPerMeter = 0;
    std::int32_t YPelsPerMeter = 0;
    std::uint32_t ClrUsed = 0;
    std::uint32_t ClrImportant = 0;

    // From the 40 bytes of the standard header.
    static InfoHeader Decode(const std::uint8_t* p) {
        InfoHeader h;
        h.Size = U32(p);
        h.Width = static_cast<std::int32_t>(U32(p + 4));
        h.Height = static_cast<std::int32_t>(U32(p + 8));
        h.Planes = U16(p + 12);
        h.BitCount = U16(p + 14);
        h.Compression = U32(p + 16);
        h.SizeImage = U32(p + 20);
        h.XPelsPerMeter = static_cast<std::int32_t>(U32(p + 24));
        h.YPelsPerMeter = static_cast<std::int32_t>(U32(p + 28));
        h.ClrUsed = U32(p + 32);
        h.ClrImportant = U32(p + 36);
        return h;
    }
    // From the 12 bytes of a core header: unsigned 16-bit sizes, no compression, default colours.
    static InfoHeader DecodeCore(const std::uint8_t* p) {
        InfoHeader h;
        h.Size = kInfoHeaderSize;
        h.Width = U16(p + 4);
        h.Height = U16(p + 6);
        h.Planes = U16(p + 8);
        h.BitCount = U16(p + 10);
        return h;
    }
};

// A colour table as a lookup for every possible index: entries past the table are black.
inline std::array<TRGBQuad, kMaxColors> IndexLookup(const std::vector<TRGBQuad>& colors) {
    std::array<TRGBQuad, kMaxColors> lookup{};
    for (std::size_t i = 0; i < colors.size() && i < kMaxColors; ++i) {
        lookup[i] = colors[i];
    }
    return lookup;
}

} // namespace quarnel::bmp
