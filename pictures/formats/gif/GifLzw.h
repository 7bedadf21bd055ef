// SPDX-License-Identifier: MIT
// The LZW-coded pixels of one GIF image, read from their data sub-blocks.
#pragma once

#include "pictures/ByteReader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quarnel::gif {

// Accepts every minimum code size up to 11 and a full code table that goes on without a clear
// code, as the format allows.
class LzwDecoder {
public:
    static constexpr int kMaxMinimumCodeSize = 11;

    // data stands at the first sub-block; minimumCodeSize is 1 to kMaxMinimumCodeSize.
    LzwDecoder(ByteReader& data, int minimumCodeSize);

    // Fills count pixels; false when the codes end or break the table first.
    bool ReadPixels(std::uint8_t* out, std::size_t count);
    // Passes over what is left of the data up to its closing empty sub-block.
    void Finish();

private:
    static constexpr int kTableSize = 4096;

    int NextCode(); // -1 when the data ends
    void Restart();
    void Widen();
    // Writes the string of code (or, one code ahead of the table, the previous string and its
    // first pixel) to out, which has room for its length; returns its first pixel.
    std::uint8_t WriteString(int code, std::uint8_t* out) const;

    ByteReader& data_;
    int minimumCodeSize_;
    int clear_;
    int end_;
    int next_ = 0;
    int width_ = 0;
    int previous_ = -1;
    std::uint32_t bits_ = 0;
    int bitCount_ = 0;
    std::span<const std::uint8_t> block_;
    std::size_t blockRead_ = 0;
    bool dataEnded_ = false;
    std::array<std::uint16_t, kTableSize> prefix_{};
    std::array<std::uint8_t, kTableSize> suffix_{};
    std::array<std::uint8_t, kTableSize> first_{};
    std::array<std::uint16_t, kTableSize> length_{};
    // The part of a string that did not fit the pixels asked for, kept for the next call.
    std::array<std::uint8_t, kTableSize + 1> pending_{};
    std::size_t pendingAt_ = 0;
    std::size_t pendingEnd_ = 0;
};

} // namespace quarnel::gif
