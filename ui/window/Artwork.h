// SPDX-License-Identifier: MIT
// The program's stored pictures: BMP files among the Qt resources, read by the imaging library's
// own reader.
#pragma once

#include "imaging/Bitmap.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <memory>

namespace quarnel::ui {

// Throws EFOpenError when the resource does not exist, or the reader's failure.
std::unique_ptr<quarnel::TBitmap> LoadResourceBitmap(const QString& path);

// The program's icon: the stored 32 x 32 bitmap, and the renderings of its design in the other
// sizes that the desktop files install.
QIcon ApplicationIcon();

// The bitmap as an image whose pixels of the bottom-left pixel's colour are transparent.
QImage TransparentGlyph(const quarnel::TBitmap& bitmap);

} // namespace quarnel::ui
