// SPDX-License-Identifier: MIT
#include "tests/support/MetafileWriter.h"

#include <bit>

namespace quarnel::test {

RecordParams& RecordParams::U8(std::uint32_t value) {
    data_.push_back(static_cast<std::uint8_t>(value));
    return *this;
}

RecordParams& RecordParams::U16(std::uint32_t value) {
    data_.push_back(static_cast<std::uint8_t>(value));
    data_.push_back(static_cast<std::uint8_t>(value >> 8));
    return *this;
}

RecordParams& RecordParams::U32(std::uint32_t value) {
    return U16(value & 0xFFFF).U16(value >> 16);
}

RecordParams& RecordParams::F32(float value) {
    return U32(std::bit_cast<std::uint32_t>(value));
}

RecordParams& RecordParams::Bytes(const std::vector<std::uint8_t>& bytes) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    return *this;
}

RecordParams& RecordParams::Zeros(std::size_t count) {
    data_.insert(data_.end(), count, 0);
    return *this;
}

RecordParams& RecordParams::Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return U32(red | green << 8 | blue << 16);
}

std::vector<std::uint8_t> Utf16Le(const std::u16string& text) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

MetafileRecord EmfPlusComment(const std::vector<EmfPlusRecord>& records) {
    constexpr std::uint32_t kGdiComment = 70;
    RecordParams data;
    data.U32(0x2B464D45);
    for (const EmfPlusRecord& record : records) {
        const auto size = static_cast<std::uint32_t>(record.Params.Data().size());
        data.U16(record.Type)
            .U16(record.Flags)
            .U32(12 + size)
            .U32(size)
            .Bytes(record.Params.Data());
    }
    return {kGdiComment,
            RecordParams().U32(static_cast<std::uint32_t>(data.Data().size())).Bytes(data.Data()),
            std::nullopt};
}

std::vector<std::uint8_t> WriteEmf(const EmfLayout& layout) {
    constexpr std::uint32_t headerSize = 88;
    RecordParams out;
    out.U32(1).U32(headerSize);
    for (const std::int32_t value : layout.Bounds) {
        out.I32(value);
    }
    for (const std::int32_t value : layout.Frame) {
        out.I32(value);
    }
    out.U32(layout.Signature).U32(0x10000).U32(0).U32(0);
    out.U16(layout.Handles).U16(0).U32(0).U32(0).U32(0);
    out.I32(layout.DevicePixels[0]).I32(layout.DevicePixels[1]);
    out.I32(layout.DeviceMm[0]).I32(layout.DeviceMm[1]);
    auto record = [&](const MetafileRecord& r) {
        const auto& params = r.Params.Data();
        out.U32(r.Type).U32(r.Size.value_or(static_cast<std::uint32_t>(8 + params.size())));
        out.Bytes(params);
    };
    for (const MetafileRecord& r : layout.Records) {
        record(r);
    }
    if (layout.EndRecord) {
        record({14, RecordParams().U32(0).U32(0).U32(20), std::nullopt});
    }
    return out.Data();
}

std::vector<std::uint8_t> WriteWmf(const WmfLayout& layout) {
    RecordParams placeable;
    placeable.U32(layout.Key).U16(0);
    for (const std::int16_t value : layout.BoundingBox) {
        placeable.I16(value);
    }
    placeable.U16(layout.UnitsPerInch).U32(0);
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < 20; i += 2) {
        checksum ^= static_cast<std::uint16_t>(placeable.Data()[i] | placeable.Data()[i + 1] << 8);
    }
    placeable.U16(layout.Checksum.value_or(checksum));

    RecordParams records;
    auto record = [&](const MetafileRecord& r) {
        RecordParams params = r.Params;
        if (params.Data().size() % 2 != 0) {
            params.Zeros(1);
        }
        const auto words = static_cast<std::uint32_t>(3 + params.Data().size() / 2);
        records.U32(r.Size.value_or(words)).U16(r.Type).Bytes(params.Data());
    };
    for (const MetafileRecord& r : layout.Records) {
        record(r);
    }
    if (layout.EndRecord) {
        record({0, RecordParams(), std::nullopt});
    }
    // The Windows metafile header: on disk, 9 words, version 3.
    RecordParams out = layout.Placeable ? placeable : RecordParams();
    out.U16(1).U16(9).U16(0x300).U32(static_cast<std::uint32_t>(9 + records.Data().size() / 2));
    out.U16(layout.Handles).U32(0).U16(0).Bytes(records.Data());
    return out.Data();
}

} // namespace quarnel::test
