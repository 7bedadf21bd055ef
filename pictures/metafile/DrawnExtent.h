// SPDX-License-Identifier: MIT
// The box that a Windows metafile's drawing records cover, for a file that sets up no window:
// other programs draw such a file as that box.
#pragma once

#include "pictures/metafile/Curves.h"

#include <cstdint>
#include <optional>
#include <span>

namespace quarnel::metafile {

// records: the bytes from the first record on. Nothing when no record places anything.
std::optional<TBox> DrawnExtent(std::span<const std::uint8_t> records);

} // namespace quarnel::metafile
