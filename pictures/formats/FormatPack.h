// SPDX-License-Identifier: MIT
// The image-format pack: its classes, all direct subclasses of TBitmap, and their registration.
#pragma once

namespace quarnel {

class TFileFormatsList;

void RegisterFormatPack(TFileFormatsList& list);

} // namespace quarnel
