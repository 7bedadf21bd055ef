// SPDX-License-Identifier: MIT
// Reading the fields of one metafile record; a field past the record's end throws
// EInvalidGraphic, which stops the playback.
#pragma once

#include "imaging/Types.h"
#include "pictures/ByteReader.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quarnel::metafile {

inline std::int32_t I32(ByteReader& reader) {
    return static_cast<std::int32_t>(reader.U32LE());
}
inline std::int16_t I16(ByteReader& reader) {
    return static_cast<std::int16_t>(reader.U16LE());
}
inline float F32(ByteReader& reader) {
    return std::bit_cast<float>(reader.U32LE());
}

// Coordinates of 32 bits (x first) or of 16 bits.
inline TPointF ReadPoint(ByteReader& reader, bool small) {
    if (small) {
        const double x = I16(reader);
        return {x, static_cast<double>(I16(reader))};
    }
    const double x = I32(reader);
    return {x, static_cast<double>(I32(reader))};
}

// count points, checked against what the record holds before anything is allocated.
inline std::vector<TPointF> ReadPoints(ByteReader& reader, std::uint64_t count, bool small) {
    if (count > reader.Remaining() / (small ? 4 : 8)) {
        reader.Fail();
    }
    std::vector<TPointF> points;
    points.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        points.push_back(ReadPoint(reader, small));
    }
    return points;
}

// count 16- or 32-bit numbers, checked the same way.
inline std::vector<std::uint32_t> ReadCounts(ByteReader& reader, std::uint64_t count, bool small) {
    if (count > reader.Remaining() / (small ? 2 : 4)) {
        reader.Fail();
    }
    std::vector<std::uint32_t> counts;
    counts.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        counts.push_back(small ? reader.U16LE() : reader.U32LE());
    }
    return counts;
}

// Splits points into polygons of the given sizes; empty when the sizes do not add up.
inline std::vector<std::vector<TPointF>> SplitPolygons(const std::vector<TPointF>& points,
                                                       const std::vector<std::uint32_t>& counts) {
    std::vector<std::vector<TPointF>> polygons;
    std::size_t next = 0;
    for (const std::uint32_t count : counts) {
        if (count > points.size() - next) {
            return {};
        }
        polygons.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(next),
                              points.begin() + static_cast<std::ptrdiff_t>(next + count));
        next += count;
    }
    return polygons;
}

} // namespace quarnel::metafile
