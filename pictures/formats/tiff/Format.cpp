// SPDX-License-Identifier: MIT
#include "pictures/formats/FormatDeclaration.h"
#include "pictures/formats/tiff/TIFFGraphic.h"

namespace quarnel::tiff {

constexpr const char* kDescription = "TIFF images";

constexpr TFormatExtension kExtensions[] = {{"tiff", kDescription}, {"tif", kDescription}};

// Found by this name from the list of the pack's formats.
extern const TFormatDeclaration kFormat;
constinit const TFormatDeclaration kFormat{kExtensions, TTIFFGraphic::Class};

} // namespace quarnel::tiff
