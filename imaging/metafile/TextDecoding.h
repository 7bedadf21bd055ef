// The character sets of metafile text records, turned into UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quarnel::metafile {

// UTF-16 little-endian code units; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::span<const std::uint8_t> bytes);

// Windows code page 1252; its five unassigned bytes become U+FFFD.
std::string Cp1252ToUtf8(std::span<const std::uint8_t> bytes);

} // namespace quarnel::metafile
