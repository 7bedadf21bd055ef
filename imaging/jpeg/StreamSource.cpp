// SPDX-License-Identifier: MIT
#include "imaging/jpeg/StreamSource.h"

#include "imaging/jpeg/SourceSteps.h"

#include <algorithm>
#include <type_traits>

namespace quarnel {

StreamSource::StreamSource(jpeg_decompress_struct& info, TStream& stream)
    : library_(), stream_(&stream) {
    library_.init_source = Init;
    library_.fill_input_buffer = Fill;
    library_.skip_input_data = Skip;
    library_.resync_to_restart = jpeg_resync_to_restart;
    library_.term_source = Term;
    info.src = &library_;
}

StreamSource& StreamSource::Of(j_decompress_ptr info) {
    static_assert(std::is_standard_layout_v<StreamSource>);
    return *reinterpret_cast<StreamSource*>(info->src);
}

void StreamSource::Init(j_decompress_ptr info) {
    StreamSource& self = Of(info);
    self.library_.next_input_byte = nullptr;
    self.library_.bytes_in_buffer = 0;
}

boolean StreamSource::Fill(j_decompress_ptr info) {
    StreamSource& self = Of(info);
    const std::size_t count = self.stream_->Read(self.buffer_.data(), self.buffer_.size());
    if (count > 0) {
        self.started_ = true;
        self.library_.next_input_byte = self.buffer_.data();
        self.library_.bytes_in_buffer = count;
    } else {
        HandOverEnd(info, self.started_);
    }
    return TRUE;
}

void StreamSource::Skip(j_decompress_ptr info, long count) {
    StreamSource& self = Of(info);
    // Past what was read: continue from further on, or at the end of the stream.
    const std::uint64_t beyond = SkipHeld(self.library_, count);
    if (beyond == 0) {
        return;
    }
    const std::uint64_t position = self.stream_->Position();
    const std::uint64_t size = self.stream_->Size();
    const std::uint64_t left = size > position ? size - position : 0;
    self.stream_->Seek(position + std::min(beyond, left));
}

void StreamSource::Term(j_decompress_ptr) {}

} // namespace quarnel
