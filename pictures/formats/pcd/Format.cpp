// SPDX-License-Identifier: MIT
#include "pictures/formats/FormatDeclaration.h"
#include "pictures/formats/pcd/PCDGraphic.h"

namespace quarnel::pcd {

constexpr TFormatExtension kExtensions[] = {{"pcd", "Kodak Photo-CD images"}};

// Found by this name from the list of the pack's formats.
extern const TFormatDeclaration kFormat;
constinit const TFormatDeclaration kFormat{kExtensions, TPCDGraphic::Class};

} // namespace quarnel::pcd
