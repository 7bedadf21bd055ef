// SPDX-License-Identifier: MIT
// The headers that make a file a metafile: an enhanced metafile's header record, or a Windows
// metafile's, behind a placeable header or alone.
#pragma once

#include "imaging/Types.h"
#include "pictures/metafile/Curves.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace quarnel::metafile {

inline constexpr std::uint32_t kEmrHeader = 1;
inline constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"
inline constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
inline constexpr std::size_t kPlaceableHeaderSize = 22;
inline constexpr std::size_t kWmfHeaderSize = 18;
inline constexpr double kScreenPixelsPerInch = 96;

struct TMetafileHeader {
    bool Enhanced = false;
    int Width = 0; // pixels at 96 per inch
    int Height = 0;
    // Enhanced: the picture frame in 0.01 mm, the bounds in device pixels and the recording
    // device's pixels per millimetre.
    TBox Frame;
    TBox Bounds;
    TPointF DevicePixelsPerMm;
    std::uint32_t Handles = 0; // object table size
    // Windows: the bounding box in logical units.
    TBox BoundingBox;
    std::size_t FirstRecord = 0; // offset of the first record after the header
};

// Throws EInvalidGraphic "Metafile is not valid" unless the bytes start with either header, or
// are a Windows metafile without a placeable header whose records set a window extent.
TMetafileHeader ReadMetafileHeader(std::span<const std::uint8_t> bytes);

} // namespace quarnel::metafile
