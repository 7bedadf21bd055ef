// SPDX-License-Identifier: MIT
// The text side of the portable pixmap family: "P1" to "P6", then decimal fields separated by
// whitespace, with "#" comments running to the end of their line.
#pragma once

#include "imaging/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace quarnel::ppm {

class Tokens {
public:
    Tokens(std::span<const std::uint8_t> bytes, std::size_t position, std::string invalidMessage)
        : bytes_(bytes), position_(position), invalidMessage_(std::move(invalidMessage)) {}

    std::size_t Position() const { return position_; }

    // The next decimal field, or nothing at the end of the data. Throws on anything that is not a
    // digit or on a value above limit.
    std::optional<std::uint32_t> Number(std::uint32_t limit) {
        if (!SkipSpace()) {
            return std::nullopt;
        }
        if (!IsDigit(bytes_[position_])) {
            throw EInvalidGraphic(invalidMessage_);
        }
        std::uint64_t value = 0;
        while (position_ < bytes_.size() && IsDigit(bytes_[position_])) {
            value = value * 10 + (bytes_[position_++] - '0');
            if (value > limit) {
                throw EInvalidGraphic(invalidMessage_);
            }
        }
        return static_cast<std::uint32_t>(value);
    }

    // The next single "0" or "1" (plain bitmaps need no space between them), or nothing at the end.
    std::optional<bool> Bit() {
        if (!SkipSpace()) {
            return std::nullopt;
        }
        const std::uint8_t c = bytes_[position_++];
        if (c != '0' && c != '1') {
            throw EInvalidGraphic(invalidMessage_);
        }
        return c == '1';
    }

    static bool IsSpace(std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

private:
    static bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

    // Skips whitespace and comments; false at the end of the data.
    bool SkipSpace() {
        while (position_ < bytes_.size()) {
            const std::uint8_t c = bytes_[position_];
            if (c == '#') {
                while (position_ < bytes_.size() && bytes_[position_] != '\n' &&
                       bytes_[position_] != '\r') {
                    ++position_;
                }
            } else if (IsSpace(c)) {
                ++position_;
            } else {
                return true;
            }
        }
        return false;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_;
    std::string invalidMessage_;
};

} // namespace quarnel::ppm
