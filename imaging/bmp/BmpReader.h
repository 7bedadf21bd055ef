// SPDX-License-Identifier: MIT
// Reads a Windows bitmap file (BMP, DIB) from a stream, front to back.
#pragma once

#include "imaging/Bitmap.h"

#include <memory>

namespace quarnel {

class TStream;

// The picture the stream holds from its position on; null for a stream with no bytes left.
std::shared_ptr<TBitmapImage> ReadBmp(TStream& stream);

} // namespace quarnel
