// SPDX-License-Identifier: MIT
// The on-disk layout of Wavefront RLA (and RPF) files: a 740-byte big-endian header, a table of
// scan-line offsets (bottom row first), then per scan line each channel as a run-length record.
#pragma once

#include "pictures/ByteReader.h"

#include <cstddef>
#include <cstdint>

namespace quarnel::rla {

// Where the header's fields lie. What lies between the revision and the colour bits (gamma,
// chromaticities, job number, names, dates, aspect, channel description, field, time and filter)
// is text and figures a picture does not need.
inline constexpr std::size_t kFullWindowOffset = 0;
inline constexpr std::size_t kActiveWindowOffset = 8;
inline constexpr std::size_t kFrameOffset = 16;
inline constexpr std::size_t kStorageTypeOffset = 18;
inline constexpr std::size_t kColorChannelsOffset = 20;
inline constexpr std::size_t kMatteChannelsOffset = 22;
inline constexpr std::size_t kAuxChannelsOffset = 24;
inline constexpr std::size_t kRevisionOffset = 26;
inline constexpr std::size_t kColorBitsOffset = 658;
inline constexpr std::size_t kMatteTypeOffset = 660;
inline constexpr std::size_t kMatteBitsOffset = 662;
inline constexpr std::size_t kHeaderSize = 740;
// Where a window's edges lie within it.
inline constexpr std::size_t kLeftOffset = 0;
inline constexpr std::size_t kRightOffset = 2;
inline constexpr std::size_t kBottomOffset = 4;
inline constexpr std::size_t kTopOffset = 6;

enum StorageType : std::int16_t { kByte = 0, kWord = 1, kDword = 2, kFloat = 4 };

struct Window {
    std::int16_t Left = 0;
    std::int16_t Right = 0;
    std::int16_t Bottom = 0;
    std::int16_t Top = 0;
};

struct Header {
    Window Full;
    Window Active;
    std::int16_t Frame = 0;
    std::int16_t StorageType = 0;
    std::int16_t ColorChannels = 0;
    std::int16_t MatteChannels = 0;
    std::int16_t AuxChannels = 0;
    std::int16_t Revision = 0;
    std::int16_t ColorBits = 0;
    std::int16_t MatteType = 0;
    std::int16_t MatteBits = 0;
};

inline std::int16_t I16At(const ByteReader& in, std::size_t offset) {
    return static_cast<std::int16_t>(in.U16BEAt(offset));
}

inline Window ReadWindow(const ByteReader& in, std::size_t offset) {
    Window w;
    w.Left = I16At(in, offset + kLeftOffset);
    w.Right = I16At(in, offset + kRightOffset);
    w.Bottom = I16At(in, offset + kBottomOffset);
    w.Top = I16At(in, offset + kTopOffset);
    return w;
}

// Reads the header, leaving the reader at the scan-line offsets that follow it.
inline Header ReadHeader(ByteReader& in) {
    in.Seek(kHeaderSize);
    Header h;
    h.Full = ReadWindow(in, kFullWindowOffset);
    h.Active = ReadWindow(in, kActiveWindowOffset);
    h.Frame = I16At(in, kFrameOffset);
    h.StorageType = I16At(in, kStorageTypeOffset);
    h.ColorChannels = I16At(in, kColorChannelsOffset);
    h.MatteChannels = I16At(in, kMatteChannelsOffset);
    h.AuxChannels = I16At(in, kAuxChannelsOffset);
    h.Revision = I16At(in, kRevisionOffset);
    h.ColorBits = I16At(in, kColorBitsOffset);
    h.MatteType = I16At(in, kMatteTypeOffset);
    h.MatteBits = I16At(in, kMatteBitsOffset);
    return h;
}

} // namespace quarnel::rla
