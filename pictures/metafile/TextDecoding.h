// SPDX-License-Identifier: MIT
// The character sets of metafile text records, turned into UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::metafile {

// UTF-16 little-endian code units; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::span<const std::uint8_t> bytes);

// Windows code page 1252; its five unassigned bytes become U+FFFD.
std::string Cp1252ToUtf8(std::span<const std::uint8_t> bytes);

// A text record's characters: UTF-8, how many of the record's code units (bytes, or UTF-16
// units) each character took, and the face to draw them with when it is not the font's own.
struct TDecodedText {
    std::string Utf8;
    std::vector<std::size_t> Units;
    std::string Face;
};

// 8-bit text in the font's character set (lfCharSet), read through the Windows code page that
// GDI gives that set; a pi font's through its symbol table.
TDecodedText DecodeAnsi(std::span<const std::uint8_t> bytes, std::uint8_t charSet,
                        std::string_view face);
// UTF-16 text; a pi font's codes (0x20 to 0xFF, or the same in the U+F000 block where symbol
// fonts keep them) through its symbol table.
TDecodedText DecodeWide(std::span<const std::uint8_t> utf16, std::string_view face);

// Advances given for each code unit, as advances for each character: the units of one character
// add up. Nothing when there is not one advance for each unit.
std::vector<double> PerCharacter(const std::vector<double>& unitAdvances,
                                 const std::vector<std::size_t>& units);

} // namespace quarnel::metafile
