// SPDX-License-Identifier: MIT
#include "pictures/formats/FormatDeclaration.h"
#include "pictures/formats/cut/CUTGraphic.h"

namespace quarnel::cut {

constexpr TFormatExtension kExtensions[] = {{"cut", "Dr. Halo images"}};

// Found by this name from the list of the pack's formats.
extern const TFormatDeclaration kFormat;
constinit const TFormatDeclaration kFormat{kExtensions, TCUTGraphic::Class};

} // namespace quarnel::cut
