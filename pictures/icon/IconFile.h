// SPDX-License-Identifier: MIT
// The on-disk layout of an icon file and the choice of the image to show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quarnel::icon {

inline constexpr std::size_t kDirectoryHeaderSize = 6;
inline constexpr std::size_t kEntrySize = 16;
inline constexpr std::uint16_t kMaxDirectoryType = 1;

// One image of the file: where its data lie and what it holds.
struct IconEntry {
    std::span<const std::uint8_t> Data;
    bool Png = false;
    int Width = 0;
    int Height = 0;
    int BitDepth = 0; // bits per pixel
};

// The entry to show. The bytes are the whole file (its 6-byte header included); throws
// EInvalidGraphic "Icon image is not valid" for a wrong type, an empty directory or an entry that
// lies outside the file or describes an impossible picture.
IconEntry ChooseIconEntry(std::span<const std::uint8_t> file);

} // namespace quarnel::icon
