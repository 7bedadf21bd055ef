// SPDX-License-Identifier: MIT
// What each fuzz target does with one input, apart from libFuzzer: the targets call these, and so
// does the replay of every input that once failed, which runs in builds without libFuzzer.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quarnel::fuzz {

// Loads the input as the graphic class registered for the extension, then draws it (which decodes
// a JPEG image and plays a metafile) and converts a Bitmap to 24 bits; a JPEG file is decoded
// again as for a display of 8 bits per pixel. The program's own failures are the expected outcome
// of bad input and end quietly; anything else escapes.
void LoadAndDraw(const std::string& extension, std::span<const std::uint8_t> input);

// Reads the input as a BMP file and encodes it as the command-line conversion does.
void ConvertBmpToJpeg(std::span<const std::uint8_t> input);

} // namespace quarnel::fuzz
