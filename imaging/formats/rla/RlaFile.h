// The on-disk layout of Wavefront RLA (and RPF) files: a 740-byte big-endian header, a table of
// scan-line offsets (bottom row first), then per scan line each channel as a run-length record.
#pragma once

#include "imaging/formats/ByteReader.h"

#include <cstdint>

namespace quarnel::rla {

inline constexpr std::size_t kHeaderSize = 740;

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

inline std::int16_t I16(ByteReader& in) {
    return static_cast<std::int16_t>(in.U16BE());
}

inline Window ReadWindow(ByteReader& in) {
    Window w;
    w.Left = I16(in);
    w.Right = I16(in);
    w.Bottom = I16(in);
    w.Top = I16(in);
    return w;
}

inline Header ReadHeader(ByteReader& in) {
    const std::size_t start = in.Position();
    Header h;
    h.Full = ReadWindow(in);
    h.Active = ReadWindow(in);
    h.Frame = I16(in);
    h.StorageType = I16(in);
    h.ColorChannels = I16(in);
    h.MatteChannels = I16(in);
    h.AuxChannels = I16(in);
    h.Revision = I16(in);
    // Gamma, chromaticities, job number, names, dates, aspect, channel description, field,
    // time and filter: text and figures a picture does not need.
    in.Seek(start + 658);
    h.ColorBits = I16(in);
    h.MatteType = I16(in);
    h.MatteBits = I16(in);
    in.Seek(start + kHeaderSize);
    return h;
}

} // namespace quarnel::rla
