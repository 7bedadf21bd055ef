// SPDX-License-Identifier: MIT
#include "pictures/formats/FormatDeclaration.h"
#include "pictures/formats/autodesk/AutodeskGraphic.h"

namespace quarnel::autodesk {

constexpr const char* kDescription = "Autodesk images";

constexpr TFormatExtension kExtensions[] = {{"pic", kDescription}, {"cel", kDescription}};

// Found by this name from the list of the pack's formats.
extern const TFormatDeclaration kFormat;
constinit const TFormatDeclaration kFormat{kExtensions, TAutodeskGraphic::Class};

} // namespace quarnel::autodesk
