// SPDX-License-Identifier: MIT
// The texts the pack's readers fail with. Each reader names its format once; the wording is kept
// here, so that every reader says the same thing the same way.
#pragma once

#include <string>
#include <string_view>

namespace quarnel {

class ReaderMessages {
public:
    // format as the texts name it: "PSD", "Targa".
    explicit constexpr ReaderMessages(std::string_view format) : format_(format) {}

    std::string Invalid() const { return "Invalid " + Format() + " file."; }
    std::string Truncated() const { return "Truncated " + Format() + " file."; }
    std::string TooLarge() const { return Format() + " image too large."; }
    std::string Damaged() const { return "Damaged " + Format() + " image data."; }
    // what names the feature: "colour mode" gives "Unsupported PSD colour mode.".
    std::string Unsupported(std::string_view what) const {
        return "Unsupported " + Format() + " " + std::string(what) + ".";
    }

private:
    std::string Format() const { return std::string(format_); }

    std::string_view format_;
};

} // namespace quarnel
