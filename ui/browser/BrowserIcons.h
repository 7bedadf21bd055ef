// SPDX-License-Identifier: MIT
// The small pictures of the file browser: drive icons 16×11 and folder icons 16×15, 16 colours,
// with the bottom-left pixel's colour made transparent.
#pragma once

#include "platform/Volumes.h"

#include <QImage>

namespace quarnel::ui {

enum class FolderIcon { Open, Current, Closed };

const QImage& driveIcon(quarnel::platform::VolumeType type);
const QImage& folderIcon(FolderIcon icon);

} // namespace quarnel::ui
