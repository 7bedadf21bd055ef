// SPDX-License-Identifier: MIT
// What each reader folder of the pack declares of its format, in its own Format.cpp: the
// extensions it is registered under, with the description the dialogs show for each, and the
// graphic class that reads them.
#pragma once

#include "imaging/Graphic.h"

#include <span>

namespace quarnel {

struct TFormatExtension {
    const char* Extension;
    const char* Description;
};

struct TFormatDeclaration {
    std::span<const TFormatExtension> Extensions;
    const TGraphicClass& GraphicClass;
};

} // namespace quarnel
