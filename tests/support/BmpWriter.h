// SPDX-License-Identifier: MIT
// Builds BMP files in memory for tests, benchmarks and fuzz seeds. Every header field can be set,
// so malformed files are made the same way as valid ones.
#pragma once

#include "imaging/Types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quarnel::test {

struct BmpLayout {
    std::int32_t Width = 1;
    std::int32_t Height = 1; // negative: rows stored top row first
    std::uint16_t BitCount = 24;
    std::uint32_t Compression = 0;
    // 12 (core), 16 and 64 (OS/2 2.x), 40, 52, 56, 108, 124. Any other value writes that many
    // header bytes for malformed files, at least the size field: the first ones of the 40-byte
    // form, then zeros.
    std::uint32_t HeaderSize = 40;
    // Red, green, blue. After a 40-byte header they follow it; in larger headers they are the
    // header's own fields at offset 40.
    std::vector<std::uint32_t> Masks;
    // Header bytes after the three masks (alpha mask, colour space, ...); zeros fill the rest.
    std::vector<std::uint8_t> HeaderExtra;
    // Written as 3-byte entries after a core header, 4-byte entries otherwise.
    std::vector<TRGBQuad> Colors;
    // Bytes between the colour table and the pixels, which the pixel offset then skips.
    std::vector<std::uint8_t> Gap;
    // The pixel data exactly as stored in the file: padded rows in file order, or run-length codes.
    std::vector<std::uint8_t> Pixels;
    // Bytes after the pixel data.
    std::vector<std::uint8_t> Trailer;

    // Overridable fields; unset means the value a correct file has.
    std::uint16_t Signature = 0x4D42;
    std::uint16_t Planes = 1;
    std::optional<std::uint32_t> SizeImage; // default: Pixels.size()
    std::optional<std::uint32_t> ClrUsed;   // default: Colors.size()
    std::optional<std::uint32_t> OffBits;   // default: where the pixels begin
    std::optional<std::uint32_t> FileSize;  // default: the file's length
    std::int32_t XPelsPerMeter = 2835;
    std::int32_t YPelsPerMeter = 2835;
    std::uint32_t ClrImportant = 0;
    // Cut the finished file to this many bytes.
    std::optional<std::size_t> TruncateAt;
};

std::vector<std::uint8_t> WriteBmp(const BmpLayout& layout);

// A row's bytes in a file: ((width * bitCount + 31) with the low 5 bits cleared) / 8.
std::size_t BmpRowBytes(int width, int bitCount);

// Padded rows in file order (bottom row first for a positive height) of 1, 2, 4, 8, 16, 24 or 32
// bits. value(x, y), y counted from the top, gives a palette index, a 16-bit word, 0xRRGGBB for 24
// bits (stored blue, green, red) or a 32-bit word (stored little-endian).
std::vector<std::uint8_t> PackPixels(int width, int height, int bitCount,
                                     const std::function<std::uint32_t(int x, int y)>& value);

// Run-length codes (RLE8 for 8 bits, RLE4 for 4) of the palette indices index(x, y), y from the
// top: runs of equal indices in encoded mode, bottom row first, each row ended, then the end of the
// picture.
std::vector<std::uint8_t> PackRle(int width, int height, int bitCount,
                                  const std::function<std::uint8_t(int x, int y)>& index);

// An uncompressed 24-bit file; negative height stores the rows top row first.
std::vector<std::uint8_t> WriteBmp24(int width, int height,
                                     const std::function<TColor(int x, int y)>& pixel);

} // namespace quarnel::test
