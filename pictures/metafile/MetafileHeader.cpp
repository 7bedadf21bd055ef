// SPDX-License-Identifier: MIT
#include "pictures/metafile/MetafileHeader.h"

#include "imaging/Exceptions.h"
#include "pictures/ByteReader.h"
#include "pictures/metafile/DrawnExtent.h"
#include "pictures/metafile/RecordReading.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace quarnel::metafile {
namespace {

constexpr std::size_t kEmfHeaderMinSize = 88;
constexpr double kHundredthsMmPerInch = 2540;

[[noreturn]] void Invalid() {
    throw EInvalidGraphic(messages::kInvalidMetafile);
}

TBox ReadRectL(ByteReader& reader) {
    const double left = I32(reader);
    const double top = I32(reader);
    const double right = I32(reader);
    const double bottom = I32(reader);
    return {left, top, right, bottom};
}

int Pixels(double extent, double unitsPerInch) {
    return static_cast<int>(std::lround(std::abs(extent) * kScreenPixelsPerInch / unitsPerInch));
}

double PerMm(std::int32_t pixels, std::int32_t millimetres) {
    return pixels > 0 && millimetres > 0 ? static_cast<double>(pixels) / millimetres
                                         : kScreenPixelsPerInch / 25.4;
}

TMetafileHeader ReadEnhanced(ByteReader& reader) {
    const std::uint32_t size = reader.U32LE();
    if (size < kEmfHeaderMinSize || size > reader.Size()) {
        Invalid();
    }
    TMetafileHeader header;
    header.Enhanced = true;
    header.Bounds = ReadRectL(reader);
    header.Frame = ReadRectL(reader);
    if (reader.U32LE() != kEmfSignature) {
        Invalid();
    }
    reader.Skip(12); // version, size in bytes, record count
    header.Handles = reader.U16LE();
    reader.Skip(14); // reserved, description, palette entries
    const std::int32_t devicePixelsX = I32(reader);
    const std::int32_t devicePixelsY = I32(reader);
    const std::int32_t deviceMmX = I32(reader);
    const std::int32_t deviceMmY = I32(reader);
    header.DevicePixelsPerMm = {PerMm(devicePixelsX, deviceMmX), PerMm(devicePixelsY, deviceMmY)};
    header.Width = Pixels(header.Frame.Right - header.Frame.Left, kHundredthsMmPerInch);
    header.Height = Pixels(header.Frame.Bottom - header.Frame.Top, kHundredthsMmPerInch);
    header.FirstRecord = size;
    return header;
}

// The Windows metafile header: memory or disk type, size in words, version. Returns the size of
// the object table.
std::uint16_t ReadWindowsHeader(ByteReader& reader) {
    const std::uint16_t type = reader.U16LE();
    const std::uint16_t headerWords = reader.U16LE();
    if ((type != 1 && type != 2) || headerWords != kWmfHeaderSize / 2) {
        Invalid();
    }
    reader.Skip(6); // version, size
    const std::uint16_t handles = reader.U16LE();
    reader.Skip(6); // largest record, unused
    return handles;
}

// Whether a Windows metafile header starts at the offset.
bool StartsWindowsHeader(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes.size() >= at + kWmfHeaderSize && (bytes[at] == 1 || bytes[at] == 2) &&
           bytes[at + 1] == 0 && bytes[at + 2] == kWmfHeaderSize / 2 && bytes[at + 3] == 0;
}

// Without a placeable header the picture is the window that the records set up: its origin and
// extent, the first that the records give, at 96 units per inch; without a window, the box that
// the drawing records cover.
TMetafileHeader ReadWindowsOnly(std::span<const std::uint8_t> bytes) {
    constexpr std::uint16_t kSetWindowOrg = 0x020B;
    constexpr std::uint16_t kSetWindowExt = 0x020C;
    constexpr std::size_t kRecordHeaderSize = 6;
    ByteReader reader(bytes, messages::kInvalidMetafile);
    TMetafileHeader header;
    header.Handles = ReadWindowsHeader(reader);
    header.FirstRecord = kWmfHeaderSize;
    std::optional<TPointF> origin;
    std::optional<TPointF> extent;
    std::size_t offset = kWmfHeaderSize;
    while (!extent && offset <= bytes.size() && bytes.size() - offset >= kRecordHeaderSize + 4) {
        ByteReader record(bytes.subspan(offset), messages::kInvalidMetafile);
        const std::uint64_t size = std::uint64_t{record.U32LE()} * 2;
        const std::uint16_t function = record.U16LE();
        if (function == 0 || size < kRecordHeaderSize || size > bytes.size() - offset) {
            break;
        }
        if (size >= kRecordHeaderSize + 4 &&
            (function == kSetWindowOrg || function == kSetWindowExt)) {
            const double y = I16(record);
            const TPointF point{static_cast<double>(I16(record)), y};
            if (function == kSetWindowExt) {
                extent = point;
            } else if (!origin) {
                origin = point;
            }
        }
        offset += static_cast<std::size_t>(size);
    }
    if (extent) {
        const TPointF from = origin.value_or(TPointF{0, 0});
        header.BoundingBox = {from.X, from.Y, from.X + extent->X, from.Y + extent->Y};
    } else if (const auto drawn = DrawnExtent(bytes.subspan(kWmfHeaderSize))) {
        header.BoundingBox = *drawn;
    }
    const double width = header.BoundingBox.Right - header.BoundingBox.Left;
    const double height = header.BoundingBox.Bottom - header.BoundingBox.Top;
    if (width == 0 || height == 0) {
        Invalid();
    }
    header.Width = Pixels(width, kScreenPixelsPerInch);
    header.Height = Pixels(height, kScreenPixelsPerInch);
    return header;
}

TMetafileHeader ReadPlaceable(ByteReader& reader, std::span<const std::uint8_t> bytes) {
    reader.Skip(2); // handle
    TMetafileHeader header;
    const double left = I16(reader);
    const double top = I16(reader);
    const double right = I16(reader);
    const double bottom = I16(reader);
    header.BoundingBox = {left, top, right, bottom};
    const std::uint16_t unitsPerInch = reader.U16LE();
    // The checksum is not checked: programs that write it wrong write sound pictures.
    reader.Skip(6); // reserved, checksum
    if (unitsPerInch == 0) {
        Invalid();
    }
    // Some writers pad the placeable header to 24 bytes, as a C compiler aligns its struct.
    const bool padded = !StartsWindowsHeader(bytes, kPlaceableHeaderSize) &&
                        StartsWindowsHeader(bytes, kPlaceableHeaderSize + 2) &&
                        bytes[kPlaceableHeaderSize] == 0 && bytes[kPlaceableHeaderSize + 1] == 0;
    if (padded) {
        reader.Skip(2);
    }
    header.Handles = ReadWindowsHeader(reader);
    header.Width = Pixels(right - left, unitsPerInch);
    header.Height = Pixels(bottom - top, unitsPerInch);
    header.FirstRecord = kPlaceableHeaderSize + (padded ? 2 : 0) + kWmfHeaderSize;
    return header;
}

} // namespace

TMetafileHeader ReadMetafileHeader(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes, messages::kInvalidMetafile);
    const std::uint32_t key = reader.U32LE();
    if (key == kEmrHeader) {
        return ReadEnhanced(reader);
    }
    if (key == kPlaceableKey && bytes.size() >= kPlaceableHeaderSize) {
        return ReadPlaceable(reader, bytes);
    }
    if (key == (kWmfHeaderSize / 2 << 16 | 1) || key == (kWmfHeaderSize / 2 << 16 | 2)) {
        return ReadWindowsOnly(bytes);
    }
    Invalid();
}

} // namespace quarnel::metafile
