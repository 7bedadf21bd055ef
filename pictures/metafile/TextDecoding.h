// SPDX-License-Identifier: MIT
// The character sets of metafile text records, turned into UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quarnel::metafile {

// UTF-16 little-endian code units; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::span<const std::uint8_t> bytes);

// The advances of UTF-16 code units as advances of the characters they make: a surrogate pair's
// two add up. Nothing when there is not one advance per unit.
std::vector<double> PerCodePoint(std::span<const std::uint8_t> utf16,
                                 const std::vector<double>& unitAdvances);

// Windows code page 1252; its five unassigned bytes become U+FFFD.
std::string Cp1252ToUtf8(std::span<const std::uint8_t> bytes);

} // namespace quarnel::metafile
