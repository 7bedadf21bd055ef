// SPDX-License-Identifier: MIT
// Pi fonts that Windows programs draw with and Linux systems do not have: the Unicode character
// each of their codes shows, so that a font holding those characters can draw them.
#pragma once

#include <array>
#include <string_view>

namespace quarnel::metafile {

// The characters of codes 0x20 to 0xFF; 0 where the face has none.
using TSymbolTable = std::array<char32_t, 0xE0>;

// The table of a face known by its name (in any letter case), or null.
const TSymbolTable* SymbolTableOf(std::string_view face);

// A face that holds the characters of every table.
inline constexpr std::string_view kSymbolFace = "Symbola";

} // namespace quarnel::metafile
