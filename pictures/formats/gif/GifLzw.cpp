// SPDX-License-Identifier: MIT
#include "pictures/formats/gif/GifLzw.h"

namespace quarnel::gif {

LzwDecoder::LzwDecoder(ByteReader& data, int minimumCodeSize)
    : data_(data), minimumCodeSize_(minimumCodeSize), clear_(1 << minimumCodeSize),
      end_(clear_ + 1) {
    for (int i = 0; i < clear_; ++i) {
        suffix_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        first_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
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
        if (blockLeft_ == 0) {
            if (dataEnded_) {
                return -1;
            }
            blockLeft_ = data_.U8();
            if (blockLeft_ == 0) {
                dataEnded_ = true;
                return -1;
            }
        }
        --blockLeft_;
        bits_ |= std::uint32_t{data_.U8()} << bitCount_;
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

bool LzwDecoder::ReadPixels(std::uint8_t* out, std::size_t count) {
    std::size_t filled = 0;
    while (filled < count) {
        if (stacked_ != 0) {
            out[filled++] = stack_[--stacked_];
            continue;
        }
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
            stack_[stacked_++] = static_cast<std::uint8_t>(code);
            previous_ = code;
            Widen();
            continue;
        }
        // A code one past the table stands for the previous string and its own first pixel.
        if (code > next_ || (code == next_ && next_ == kTableSize)) {
            return false;
        }
        int walk = code;
        if (code == next_) {
            stack_[stacked_++] = first_[static_cast<std::size_t>(previous_)];
            walk = previous_;
        }
        while (walk > end_) {
            stack_[stacked_++] = suffix_[static_cast<std::size_t>(walk)];
            walk = prefix_[static_cast<std::size_t>(walk)];
        }
        stack_[stacked_++] = static_cast<std::uint8_t>(walk);
        // A full table stays as it is until a clear code; codes keep 12 bits.
        if (next_ < kTableSize) {
            const auto entry = static_cast<std::size_t>(next_);
            prefix_[entry] = static_cast<std::uint16_t>(previous_);
            suffix_[entry] = static_cast<std::uint8_t>(walk);
            first_[entry] = first_[static_cast<std::size_t>(previous_)];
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
    data_.Skip(blockLeft_);
    for (std::size_t size = data_.U8(); size != 0; size = data_.U8()) {
        data_.Skip(size);
    }
    dataEnded_ = true;
}

} // namespace quarnel::gif
