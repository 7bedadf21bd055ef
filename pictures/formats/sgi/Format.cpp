// SPDX-License-Identifier: MIT
#include "pictures/formats/FormatDeclaration.h"
#include "pictures/formats/sgi/SGIGraphic.h"

namespace quarnel::sgi {

constexpr const char* kDescription = "SGI true color images";

constexpr TFormatExtension kExtensions[] = {{"sgi", kDescription},
                                            {"rgba", kDescription},
                                            {"rgb", kDescription},
                                            {"bw", "SGI black/white images"}};

// Found by this name from the list of the pack's formats.
extern const TFormatDeclaration kFormat;
constinit const TFormatDeclaration kFormat{kExtensions, TSGIGraphic::Class};

} // namespace quarnel::sgi
