// SPDX-License-Identifier: MIT
// The on-disk layouts of Dr. Halo files, all little-endian.
//
// A cut: width, height and a reserved word, then per row a byte count and that many bytes of
// run-length codes ending with a zero code.
//
// Its palette file (.pal): a 40-byte header ("AH", version, size, type 'P', subtype, board, mode,
// highest index, highest red, green and blue value, "Dr. Halo" and 12 zeros), then one red, green
// and blue word per colour. The file is made of 512-byte blocks and a colour never straddles two:
// the bytes left over at the end of a block are skipped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quarnel::cut {

// Where the cut's header fields lie; a reserved word follows them.
inline constexpr std::size_t kWidthOffset = 0;
inline constexpr std::size_t kHeightOffset = 2;
inline constexpr std::size_t kHeaderSize = 6;

// Where the palette file's header fields lie. Version, size, subtype, board and mode are not read,
// nor the name at 20.
inline constexpr std::size_t kPaletteSignatureOffset = 0;
inline constexpr std::size_t kPaletteTypeOffset = 6;
inline constexpr std::size_t kPaletteMaxIndexOffset = 12;
inline constexpr std::size_t kPaletteMaximaOffset = 14; // red, green and blue
inline constexpr std::size_t kPaletteHeaderSize = 40;
inline constexpr std::size_t kPaletteBlockSize = 512;
inline constexpr std::size_t kPaletteEntrySize = 6;
// 256 colours never need more than four blocks.
inline constexpr std::size_t kPaletteFileLimit = 4 * kPaletteBlockSize;
inline constexpr std::uint8_t kPaletteType = 'P';

} // namespace quarnel::cut
