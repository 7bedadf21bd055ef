// SPDX-License-Identifier: MIT
#include "pictures/formats/FormatDeclaration.h"
#include "pictures/formats/pcx/PCXGraphic.h"

namespace quarnel::pcx {

constexpr TFormatExtension kExtensions[] = {{"scr", "Word 5.x screen capture images"},
                                            {"pcx", "ZSoft PCX images"},
                                            {"pcc", "ZSoft PCC images"}};

// Found by this name from the list of the pack's formats.
extern const TFormatDeclaration kFormat;
constinit const TFormatDeclaration kFormat{kExtensions, TPCXGraphic::Class};

} // namespace quarnel::pcx
