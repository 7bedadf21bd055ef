// SPDX-License-Identifier: MIT
// Appends file fields to a byte vector, in either byte order.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quarnel::test {

class ByteWriter {
public:
    std::vector<std::uint8_t> Bytes;

    void U8(unsigned value) { Bytes.push_back(static_cast<std::uint8_t>(value)); }
    void U16LE(unsigned value) {
        U8(value);
        U8(value >> 8);
    }
    void U16BE(unsigned value) {
        U8(value >> 8);
        U8(value);
    }
    void U32LE(std::uint32_t value) {
        U16LE(value & 0xFFFF);
        U16LE(value >> 16);
    }
    void U32BE(std::uint32_t value) {
        U16BE(value >> 16);
        U16BE(value);
    }
    void Append(std::span<const std::uint8_t> bytes) {
        Bytes.insert(Bytes.end(), bytes.begin(), bytes.end());
    }
    void Text(std::string_view text) { Bytes.insert(Bytes.end(), text.begin(), text.end()); }
    void Zeros(std::size_t count) { Bytes.insert(Bytes.end(), count, 0); }
};

} // namespace quarnel::test
