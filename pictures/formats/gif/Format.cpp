// SPDX-License-Identifier: MIT
#include "pictures/formats/FormatDeclaration.h"
#include "pictures/formats/gif/GIFGraphic.h"

namespace quarnel::gif {

constexpr TFormatExtension kExtensions[] = {{"gif", "CompuServe images"}};

// Found by this name from the list of the pack's formats.
extern const TFormatDeclaration kFormat;
constinit const TFormatDeclaration kFormat{kExtensions, TGIFGraphic::Class};

} // namespace quarnel::gif
