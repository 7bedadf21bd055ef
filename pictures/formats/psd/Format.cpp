// SPDX-License-Identifier: MIT
#include "pictures/formats/FormatDeclaration.h"
#include "pictures/formats/psd/PSDGraphic.h"

namespace quarnel::psd {

constexpr const char* kDescription = "Photoshop images";

constexpr TFormatExtension kExtensions[] = {{"psd", kDescription}, {"pdd", kDescription}};

// Found by this name from the list of the pack's formats.
extern const TFormatDeclaration kFormat;
constinit const TFormatDeclaration kFormat{kExtensions, TPSDGraphic::Class};

} // namespace quarnel::psd
