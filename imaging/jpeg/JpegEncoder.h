// SPDX-License-Identifier: MIT
// Compresses a Bitmap into a baseline JFIF data block in memory.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/jpeg/JpegData.h"
#include "imaging/jpeg/JpegDefaults.h"

namespace quarnel {

// An empty picture gives an empty buffer. Library failures throw; the source is never changed.
TJPEGData CompressBitmap(const TBitmap& source, const TJPEGSettings& settings);

} // namespace quarnel
