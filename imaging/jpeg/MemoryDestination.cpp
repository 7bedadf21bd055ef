// SPDX-License-Identifier: MIT
#include "imaging/jpeg/MemoryDestination.h"

#include "imaging/jpeg/JpegErrorManager.h"

#include <jerror.h>
#include <new>
#include <type_traits>

namespace quarnel {

MemoryDestination::MemoryDestination(jpeg_compress_struct& info, std::vector<std::uint8_t>& output)
    : library_(), output_(&output), buffer_() {
    library_.init_destination = Init;
    library_.empty_output_buffer = EmptyBuffer;
    library_.term_destination = Term;
    info.dest = &library_;
}

MemoryDestination& MemoryDestination::Of(j_compress_ptr info) {
    static_assert(std::is_standard_layout_v<MemoryDestination>);
    return *reinterpret_cast<MemoryDestination*>(info->dest);
}

void MemoryDestination::Init(j_compress_ptr info) {
    MemoryDestination& self = Of(info);
    self.library_.next_output_byte = self.buffer_.data();
    self.library_.free_in_buffer = self.buffer_.size();
}

boolean MemoryDestination::EmptyBuffer(j_compress_ptr info) {
    MemoryDestination& self = Of(info);
    self.Append(info, self.buffer_.size());
    Init(info);
    return TRUE;
}

void MemoryDestination::Term(j_compress_ptr info) {
    MemoryDestination& self = Of(info);
    self.Append(info, self.buffer_.size() - self.library_.free_in_buffer);
}

void MemoryDestination::Append(j_compress_ptr info, std::size_t count) {
    bool grown = true;
    try {
        output_->insert(output_->end(), buffer_.begin(), buffer_.begin() + count);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    // Jump only once the handler above is left.
    if (!grown) {
        auto common = reinterpret_cast<j_common_ptr>(info);
        JpegErrorManager::Of(common).BufferGrowthFailed = true;
        info->err->msg_code = JERR_OUT_OF_MEMORY;
        info->err->error_exit(common);
    }
}

} // namespace quarnel
