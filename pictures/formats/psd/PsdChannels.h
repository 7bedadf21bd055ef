// SPDX-License-Identifier: MIT
// The merged picture's channel data: planes stored one after another, raw or run-length coded,
// decoded a row at a time.
#pragma once

#include "pictures/ByteReader.h"
#include "pictures/formats/psd/PsdFile.h"

#include <cstdint>
#include <functional>

namespace quarnel::psd {

// The next count bytes of the file, which must hold them, valid until the file is read again.
std::span<const std::uint8_t> Take(StreamBytes& file, std::uint64_t count);

// Receives row y of channel c, one byte a pixel: 0 or 1 at 1 bit, the value scaled to 8 bits at
// 16, and at 32 the float clamped to 0..1 and scaled.
using ChannelRow = std::function<void(int c, std::uint32_t y, const std::uint8_t* samples)>;

// Reads the first count channels of the image data section, which starts at the file's position,
// channel by channel and row by row.
void ReadChannels(StreamBytes& file, const Header& header, int count, const ChannelRow& row);

} // namespace quarnel::psd
