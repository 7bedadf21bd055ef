// SPDX-License-Identifier: MIT
#include "imaging/jpeg/StreamSource.h"

#include <algorithm>
#include <jerror.h>
#include <type_traits>

namespace quarnel {

namespace {
constexpr JOCTET kEndMarker[] = {0xFF, JPEG_EOI};
} // namespace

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
    } else if (!self.started_) {
        info->err->msg_code = JERR_INPUT_EMPTY;
        info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    } else {
        self.library_.next_input_byte = kEndMarker;
        self.library_.bytes_in_buffer = sizeof kEndMarker;
    }
    return TRUE;
}

void StreamSource::Skip(j_decompress_ptr info, long count) {
    StreamSource& self = Of(info);
    if (count <= 0) {
        return;
    }
    const auto wanted = static_cast<std::size_t>(count);
    if (wanted <= self.library_.bytes_in_buffer) {
        self.library_.next_input_byte += wanted;
        self.library_.bytes_in_buffer -= wanted;
        return;
    }
    // Past what was read: continue from further on, or at the end of the stream.
    const std::uint64_t beyond = wanted - self.library_.bytes_in_buffer;
    const std::uint64_t position = self.stream_->Position();
    const std::uint64_t size = self.stream_->Size();
    const std::uint64_t left = size > position ? size - position : 0;
    self.stream_->Seek(position + std::min(beyond, left));
    self.library_.bytes_in_buffer = 0;
}

void StreamSource::Term(j_decompress_ptr) {}

} // namespace quarnel
