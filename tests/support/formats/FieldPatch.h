// SPDX-License-Identifier: MIT
// Fixtures with one header field written over, at the offset the reader's own header names, in
// the byte order of the format.
#pragma once

#include "tests/support/formats/ByteWriter.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace quarnel::test {

// The file with the field's bytes written over its own from offset on.
inline std::vector<std::uint8_t> WithField(std::vector<std::uint8_t> file, std::size_t offset,
                                           const ByteWriter& field) {
    for (std::size_t i = 0; i < field.Bytes.size(); ++i) {
        file.at(offset + i) = field.Bytes[i];
    }
    return file;
}

inline std::vector<std::uint8_t> WithU8(std::vector<std::uint8_t> file, std::size_t offset,
                                        unsigned value) {
    ByteWriter field;
    field.U8(value);
    return WithField(std::move(file), offset, field);
}
inline std::vector<std::uint8_t> WithU16LE(std::vector<std::uint8_t> file, std::size_t offset,
                                           unsigned value) {
    ByteWriter field;
    field.U16LE(value);
    return WithField(std::move(file), offset, field);
}
inline std::vector<std::uint8_t> WithU16BE(std::vector<std::uint8_t> file, std::size_t offset,
                                           unsigned value) {
    ByteWriter field;
    field.U16BE(value);
    return WithField(std::move(file), offset, field);
}
inline std::vector<std::uint8_t> WithU32BE(std::vector<std::uint8_t> file, std::size_t offset,
                                           std::uint32_t value) {
    ByteWriter field;
    field.U32BE(value);
    return WithField(std::move(file), offset, field);
}

} // namespace quarnel::test
