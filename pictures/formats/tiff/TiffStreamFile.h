// SPDX-License-Identifier: MIT
// libtiff's client procedures over a stream (read-only), from the stream's position on: libtiff
// reads the directories and the strips it decodes, never the whole file at once, unless the file is
// also given in memory, which libtiff then reads its strips and tiles from.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <span>

namespace quarnel {

class TStream;

struct TiffStreamFile {
    TStream& Stream;
    std::uint64_t Start = 0;                // where the file starts in the stream
    std::span<const std::uint8_t> InMemory; // the whole file, or empty
};

// Opens the file for reading at its first image; null when libtiff refuses it.
TIFF* OpenTiffStream(TiffStreamFile& file, TIFFOpenOptions* options);

} // namespace quarnel
