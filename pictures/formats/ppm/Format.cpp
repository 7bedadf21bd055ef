// SPDX-License-Identifier: MIT
#include "pictures/formats/FormatDeclaration.h"
#include "pictures/formats/ppm/PPMGraphic.h"

namespace quarnel::ppm {

constexpr TFormatExtension kExtensions[] = {{"ppm", "Portable pixel map images"},
                                            {"pgm", "Portable grayscale images"},
                                            {"pbm", "Portable b&w images"}};

// Found by this name from the list of the pack's formats.
extern const TFormatDeclaration kFormat;
constinit const TFormatDeclaration kFormat{kExtensions, TPPMGraphic::Class};

} // namespace quarnel::ppm
