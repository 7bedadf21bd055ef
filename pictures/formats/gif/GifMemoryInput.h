// SPDX-License-Identifier: MIT
// giflib's input over a file held in memory.
#pragma once

#include <gif_lib.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace quarnel {

struct GifMemoryInput {
    std::span<const std::uint8_t> Bytes;
    std::size_t Position = 0;
};

// Reads the screen descriptor and global colour table; null with giflib's error code on failure.
GifFileType* OpenGifInMemory(GifMemoryInput& input, int* error);

} // namespace quarnel
