// SPDX-License-Identifier: MIT
// Builds enhanced and placeable Windows metafiles in memory, record by record. Header fields can
// be overridden so that malformed files are made the same way as valid ones.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarnel::test {

// The parameters of one record, little-endian.
class RecordParams {
public:
    RecordParams& U8(std::uint32_t value);
    RecordParams& U16(std::uint32_t value);
    RecordParams& I16(int value) { return U16(static_cast<std::uint16_t>(value)); }
    RecordParams& U32(std::uint32_t value);
    RecordParams& I32(std::int32_t value) { return U32(static_cast<std::uint32_t>(value)); }
    RecordParams& F32(float value);
    RecordParams& Bytes(const std::vector<std::uint8_t>& bytes);
    RecordParams& Zeros(std::size_t count);
    // 0x00BBGGRR
    RecordParams& Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    const std::vector<std::uint8_t>& Data() const { return data_; }

private:
    std::vector<std::uint8_t> data_;
};

// UTF-16 little-endian code units of an ASCII or UTF-8 text.
std::vector<std::uint8_t> Utf16Le(const std::u16string& text);

struct MetafileRecord {
    std::uint32_t Type; // EMR_ type, or META_ function number
    RecordParams Params;
    std::optional<std::uint32_t> Size; // default: the record's real size (bytes, or words)
};

// One EMF+ record; its sizes are filled in.
struct EmfPlusRecord {
    std::uint16_t Type;
    std::uint16_t Flags = 0;
    RecordParams Params = {};
};
// The EMF+ records in one EMR_GDICOMMENT record, after the "EMF+" mark.
MetafileRecord EmfPlusComment(const std::vector<EmfPlusRecord>& records);

struct EmfLayout {
    // Left, top, right, bottom: the frame in 0.01 mm and the bounds in device pixels.
    std::int32_t Frame[4] = {0, 0, 2540, 2540};
    std::int32_t Bounds[4] = {0, 0, 95, 95};
    // The recording device: pixels and millimetres.
    std::int32_t DevicePixels[2] = {960, 960};
    std::int32_t DeviceMm[2] = {254, 254};
    std::uint16_t Handles = 8;
    std::uint32_t Signature = 0x464D4520;
    std::vector<MetafileRecord> Records;
    bool EndRecord = true;
};
std::vector<std::uint8_t> WriteEmf(const EmfLayout& layout);

struct WmfLayout {
    std::int16_t BoundingBox[4] = {0, 0, 1000, 500}; // left, top, right, bottom
    std::uint16_t UnitsPerInch = 1000;
    std::uint16_t Handles = 8;
    std::uint32_t Key = 0x9AC6CDD7;
    std::optional<std::uint16_t> Checksum; // default: the right one
    bool Placeable = true;                 // false: the Windows metafile header alone
    std::vector<MetafileRecord> Records;
    bool EndRecord = true;
};
std::vector<std::uint8_t> WriteWmf(const WmfLayout& layout);

} // namespace quarnel::test
