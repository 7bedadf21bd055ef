// SPDX-License-Identifier: MIT
#include "pictures/formats/gif/GifLzw.h"

#include <algorithm>
#include <cstring>

namespace quarnel::gif {

LzwDecoder::LzwDecoder(ByteReader& data, int minimumCodeSize)
    : data_(data), minimumCodeSize_(minimumCodeSize), clear_(1 << minimumCodeSize),
      end_(clear_ + 1) {
    for (int i = 0; i < clear_; ++i) {
        const auto at = static_cast<std::size_t>(i);
        suffix_[at] = static_cast<std::uint8_t>(i);
        first_[at] = static_cast<std::uint8_t>(i);
        length_[at] = 1;
    }
    Restart();
}

void LzwDecoder::Restart() {
    next_ = end_ + 1;
    width_ = minimumCodeSize_ + 1;
    previous_ = -1;
}

int LzwDecoder::NextCode() {
    while (bitCount_ < width_) {
        if (blockRead_ == block_.size()) {
            if (dataEnded_) {
                return -1;
            }
            const std::size_t size = data_.U8();
            if (size == 0) {
                dataEnded_ = true;
                return -1;
            }
            block_ = data_.Bytes(size);
            blockRead_ = 0;
        }
        bits_ |= std::uint32_t{block_[blockRead_++]} << bitCount_;
        bitCount_ += 8;
    }
    const int code = static_cast<int>(bits_ & ((1u << width_) - 1));
    bits_ >>= width_;
    bitCount_ -= width_;
    return code;
}

// Codes grow by a bit once the next entry no longer fits, up to 12 bits.
void LzwDecoder::Widen() {
    if (next_ >= 1 << width_ && width_ < 12) {
        ++width_;
    }
}

std::uint8_t LzwDecoder::WriteString(int code, std::uint8_t* out) const {
    const auto previous = static_cast<std::size_t>(previous_);
    std::uint8_t* at = out;
    int walk = code;
    if (code == next_) {
        at += length_[previous];
        *at-- = first_[previous];
        walk = previous_;
    } else {
        at += length_[static_cast<std::size_t>(code)] - 1;
    }
    while (walk > end_) {
        *at-- = suffix_[static_cast<std::size_t>(walk)];
        walk = prefix_[static_cast<std::size_t>(walk)];
    }
    *at = static_cast<std::uint8_t>(walk);
    return *at;
}

bool LzwDecoder::ReadPixels(std::uint8_t* out, std::size_t count) {
    std::size_t filled = std::min(count, pendingEnd_ - pendingAt_);
    std::memcpy(out, pending_.data() + pendingAt_, filled);
    pendingAt_ += filled;
    while (filled < count) {
        const int code = NextCode();
        if (code < 0 || code == end_) {
            return false;
        }
        if (code == clear_) {
            Restart();
            continue;
        }
        if (previous_ < 0) {
            if (code > clear_) {
                return false;
            }
            out[filled++] = static_cast<std::uint8_t>(code);
            previous_ = code;
            Widen();
            continue;
        }
        // A code one past the table stands for the previous string and its own first pixel.
        if (code > next_ || (code == next_ && next_ == kTableSize)) {
            return false;
        }
        const std::size_t length =
            code == next_ ? std::size_t{length_[static_cast<std::size_t>(previous_)]} + 1
                          : length_[static_cast<std::size_t>(code)];
        std::uint8_t first = 0;
        if (length <= count - filled) {
            first = WriteString(code, out + filled);
            filled += length;
        } else {
            first = WriteString(code, pending_.data());
            const std::size_t taken = count - filled;
            std::memcpy(out + filled, pending_.data(), taken);
            filled = count;
            pendingAt_ = taken;
            pendingEnd_ = length;
        }
        // A full table stays as it is until a clear code; codes keep 12 bits.
        if (next_ < kTableSize) {
            const auto entry = static_cast<std::size_t>(next_);
            const auto previous = static_cast<std::size_t>(previous_);
            prefix_[entry] = static_cast<std::uint16_t>(previous_);
            suffix_[entry] = first;
            first_[entry] = first_[previous];
            length_[entry] = static_cast<std::uint16_t>(length_[previous] + 1);
            ++next_;
        }
        previous_ = code;
        Widen();
    }
    return true;
}

void LzwDecoder::Finish() {
    if (dataEnded_) {
        return;
    }
    for (std::size_t size = data_.U8(); size != 0; size = data_.U8()) {
        data_.Skip(size);
    }
    dataEnded_ = true;
}

} // namespace quarnel::gif
