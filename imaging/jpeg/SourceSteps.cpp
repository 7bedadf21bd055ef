// SPDX-License-Identifier: MIT
#include "imaging/jpeg/SourceSteps.h"

#include <jerror.h>

namespace quarnel {

namespace {
constexpr JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};
} // namespace

void HandOverEnd(j_decompress_ptr info, bool anythingGiven) {
    if (!anythingGiven) {
        info->err->msg_code = JERR_INPUT_EMPTY;
        info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    }
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = sizeof kEndOfImage;
}

std::size_t SkipHeld(jpeg_source_mgr& source, long count) {
    if (count <= 0) {
        return 0;
    }
    const auto wanted = static_cast<std::size_t>(count);
    if (wanted <= source.bytes_in_buffer) {
        source.next_input_byte += wanted;
        source.bytes_in_buffer -= wanted;
        return 0;
    }
    const std::size_t beyond = wanted - source.bytes_in_buffer;
    source.bytes_in_buffer = 0;
    return beyond;
}

} // namespace quarnel
