// SPDX-License-Identifier: MIT
// Playing a metafile's records through a Canvas into a target rectangle.
#pragma once

#include "imaging/Canvas.h"
#include "pictures/metafile/MetafileHeader.h"

#include <cstdint>
#include <map>
#include <span>

namespace quarnel::metafile {

// The record types that a playback met and passed over, with how often each came.
using TSkippedRecords = std::map<std::uint32_t, std::size_t>;

// Both stop quietly at the end-of-file record, at a record that runs past the end and at a
// record too short to be one. A record too short for its own fields is passed over, as are
// records they do not know, which are counted in skipped when it is given.
void PlayEnhanced(std::span<const std::uint8_t> bytes, const TMetafileHeader& header,
                  Canvas& canvas, const TRect& target, TSkippedRecords* skipped = nullptr);
void PlayWindows(std::span<const std::uint8_t> bytes, const TMetafileHeader& header, Canvas& canvas,
                 const TRect& target, TSkippedRecords* skipped = nullptr);

} // namespace quarnel::metafile
