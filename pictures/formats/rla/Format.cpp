// SPDX-License-Identifier: MIT
#include "pictures/formats/FormatDeclaration.h"
#include "pictures/formats/rla/RLAGraphic.h"

namespace quarnel::rla {

constexpr const char* kDescription = "SGI Wavefront images";

constexpr TFormatExtension kExtensions[] = {{"rpf", kDescription}, {"rla", kDescription}};

// Found by this name from the list of the pack's formats.
extern const TFormatDeclaration kFormat;
constinit const TFormatDeclaration kFormat{kExtensions, TRLAGraphic::Class};

} // namespace quarnel::rla
