// SPDX-License-Identifier: MIT
// A libjpeg source reading a stream from its position in pieces, so that a picture is decoded
// without its whole file in memory. Like MemorySource, data that run out after the start end the
// image as if an end-of-image marker followed; no data at all is the library's empty-input error.
#pragma once

#include "imaging/Stream.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>

namespace quarnel {

class StreamSource {
public:
    // Attaches itself to the decompression object; the stream must outlive it.
    StreamSource(jpeg_decompress_struct& info, TStream& stream);
    StreamSource(const StreamSource&) = delete;
    StreamSource& operator=(const StreamSource&) = delete;

private:
    static void Init(j_decompress_ptr info);
    static boolean Fill(j_decompress_ptr info);
    static void Skip(j_decompress_ptr info, long count);
    static void Term(j_decompress_ptr info);
    static StreamSource& Of(j_decompress_ptr info);

    jpeg_source_mgr library_; // first member: the library's pointer to it leads back here
    TStream* stream_;
    bool started_ = false; // some data were read
    std::array<JOCTET, 65536> buffer_;
};

} // namespace quarnel
