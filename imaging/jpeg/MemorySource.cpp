// SPDX-License-Identifier: MIT
#include "imaging/jpeg/MemorySource.h"

#include "imaging/jpeg/SourceSteps.h"

#include <algorithm>
#include <type_traits>

namespace quarnel {

namespace {
constexpr std::size_t kStep = 4096;
} // namespace

MemorySource::MemorySource(jpeg_decompress_struct& info, std::span<const std::uint8_t> data)
    : library_(), data_(data) {
    library_.init_source = Init;
    library_.fill_input_buffer = Fill;
    library_.skip_input_data = Skip;
    library_.resync_to_restart = jpeg_resync_to_restart;
    library_.term_source = Term;
    info.src = &library_;
}

MemorySource& MemorySource::Of(j_decompress_ptr info) {
    static_assert(std::is_standard_layout_v<MemorySource>);
    return *reinterpret_cast<MemorySource*>(info->src);
}

void MemorySource::Init(j_decompress_ptr info) {
    MemorySource& self = Of(info);
    self.offset_ = 0;
    self.library_.next_input_byte = nullptr;
    self.library_.bytes_in_buffer = 0;
}

boolean MemorySource::Fill(j_decompress_ptr info) {
    MemorySource& self = Of(info);
    if (self.offset_ < self.data_.size()) {
        const std::size_t count = std::min(kStep, self.data_.size() - self.offset_);
        self.library_.next_input_byte = self.data_.data() + self.offset_;
        self.library_.bytes_in_buffer = count;
        self.offset_ += count;
    } else {
        HandOverEnd(info, !self.data_.empty());
    }
    return TRUE;
}

void MemorySource::Skip(j_decompress_ptr info, long count) {
    MemorySource& self = Of(info);
    // Past what was handed over: continue from further on, or at the end of the data.
    const std::size_t beyond = SkipHeld(self.library_, count);
    self.offset_ += std::min(beyond, self.data_.size() - self.offset_);
}

void MemorySource::Term(j_decompress_ptr) {}

} // namespace quarnel
