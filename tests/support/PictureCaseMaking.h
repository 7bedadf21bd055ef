// SPDX-License-Identifier: MIT
// What the rows of the picture cases are made with, in PictureCases.cpp and in each format's
// fixtures (formats/<Name>Fixtures.cpp).
#pragma once

#include "tests/support/PictureCases.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quarnel::test {

// The value clamped to a byte.
std::uint8_t Byte(int value);
TRGBQuad Quad(TColor colour);
KnownPicture Filled(int width, int height, const std::function<TRGBQuad(int x, int y)>& colour);
// Alpha that varies from pixel to pixel, 0 included: a picture shows opaque whatever it holds.
KnownPicture WithAlpha(KnownPicture picture);
// Component c of a pixel: red, green, blue, then alpha.
std::uint32_t Channel(const KnownPicture& picture, int c, int x, int y);

// A file that shows the picture, each component within the tolerance.
PictureCase Shown(std::string fileName, std::vector<std::uint8_t> bytes, KnownPicture picture,
                  int tolerance = 0);

} // namespace quarnel::test
