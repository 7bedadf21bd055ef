// Playing a metafile's records through a Canvas into a target rectangle.
#pragma once

#include "imaging/Canvas.h"
#include "imaging/metafile/MetafileHeader.h"

#include <cstdint>
#include <span>

namespace quarnel::metafile {

// Both stop quietly at the end-of-file record, at a record that runs past the end and at a
// record too short to be one; records they do not know are skipped.
void PlayEnhanced(std::span<const std::uint8_t> bytes, const TMetafileHeader& header,
                  Canvas& canvas, const TRect& target);
void PlayWindows(std::span<const std::uint8_t> bytes, const TMetafileHeader& header, Canvas& canvas,
                 const TRect& target);

} // namespace quarnel::metafile
