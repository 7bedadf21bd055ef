// SPDX-License-Identifier: MIT
// libtiff's client procedures over a file held in memory (read-only).
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <span>

namespace quarnel {

struct TiffMemoryFile {
    std::span<const std::uint8_t> Bytes;
    std::uint64_t Position = 0;
};

// Opens the file for reading at its first image; null when libtiff refuses it.
TIFF* OpenTiffInMemory(TiffMemoryFile& file, TIFFOpenOptions* options);

} // namespace quarnel
