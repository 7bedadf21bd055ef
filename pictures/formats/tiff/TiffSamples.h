// SPDX-License-Identifier: MIT
// Grey and RGB images in strips whose samples libtiff's RGBA routines do not read: depths other
// than those of 1 to 16 bits it knows, signed integers, floating point. Every sample is scaled to 8
// bits (signed ones from their lowest value, floats clamped to 0..1); alpha comes as stored. And
// Lab of 8 or 16 bits, read through its white point, CMYK of other depths than 8, and 16-bit
// palettes.
#pragma once

#include "imaging/Bitmap.h"

#include <tiffio.h>

namespace quarnel::tiff {

// Whether the first image is one of those, stored upright.
bool ReadsAnySamples(TIFF* tiff);

// Reads it into picture: 8-bit grey, 24-bit colour, or 32-bit with alpha. Throws on damaged data.
void ReadAnySamples(TIFF* tiff, TBitmap& picture);

} // namespace quarnel::tiff
