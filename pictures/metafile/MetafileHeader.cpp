// SPDX-License-Identifier: MIT
#include "pictures/metafile/MetafileHeader.h"

#include "imaging/Exceptions.h"
#include "pictures/ByteReader.h"
#include "pictures/metafile/RecordReading.h"

#include <cmath>
#include <cstdlib>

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

TMetafileHeader ReadPlaceable(ByteReader& reader) {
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
    // The Windows metafile header follows: memory or disk type, size in words.
    const std::uint16_t type = reader.U16LE();
    const std::uint16_t headerWords = reader.U16LE();
    if ((type != 1 && type != 2) || headerWords != kWmfHeaderSize / 2) {
        Invalid();
    }
    reader.Skip(6); // version, size
    header.Handles = reader.U16LE();
    reader.Skip(6); // largest record, unused
    header.Width = Pixels(right - left, unitsPerInch);
    header.Height = Pixels(bottom - top, unitsPerInch);
    header.FirstRecord = kPlaceableHeaderSize + kWmfHeaderSize;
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
        return ReadPlaceable(reader);
    }
    Invalid();
}

} // namespace quarnel::metafile
