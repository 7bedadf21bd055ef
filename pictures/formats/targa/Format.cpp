// SPDX-License-Identifier: MIT
#include "pictures/formats/FormatDeclaration.h"
#include "pictures/formats/targa/TargaGraphic.h"

namespace quarnel::targa {

constexpr const char* kDescription = "Truevision images";

constexpr TFormatExtension kExtensions[] = {{"win", kDescription},
                                            {"vst", kDescription},
                                            {"vda", kDescription},
                                            {"tga", kDescription},
                                            {"icb", kDescription}};

// Found by this name from the list of the pack's formats.
extern const TFormatDeclaration kFormat;
constinit const TFormatDeclaration kFormat{kExtensions, TTargaGraphic::Class};

} // namespace quarnel::targa
