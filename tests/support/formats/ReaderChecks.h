// SPDX-License-Identifier: MIT
// Checks every format reader's tests share.
#pragma once

#include "imaging/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quarnel::test {

// Reads the bytes into the graphic as a file's contents.
void LoadBytes(TGraphic& graphic, const std::vector<std::uint8_t>& bytes);

// After the good file has loaded, the bad one is Refused with EInvalidGraphic and exactly the
// message, and the graphic still holds the good file's picture.
testing::AssertionResult RefusedKeepingPicture(TBitmap& graphic,
                                               const std::vector<std::uint8_t>& good,
                                               const std::vector<std::uint8_t>& bad,
                                               const std::string& message);

// After the file has loaded, every shorter start of it is refused with EInvalidGraphic and the
// graphic still holds the file's picture.
testing::AssertionResult EveryCutRefusedKeepingPicture(TBitmap& graphic,
                                                       const std::vector<std::uint8_t>& file);

// The file cut to its first count bytes.
std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> file, std::size_t count);

} // namespace quarnel::test
