// SPDX-License-Identifier: MIT
// The conversion the command line asks for: one BMP file into one JPEG file.
#pragma once

#include <string>

namespace quarnel {

// Reads source as a BMP file whatever its name and writes destination, exactly as named, as a
// JPEG file with the default settings. The source is closed before the destination is created, so
// both may name the same file. Any failure leaves as the exception that raised it.
void ConvertBmpToJpeg(const std::string& source, const std::string& destination);

} // namespace quarnel
