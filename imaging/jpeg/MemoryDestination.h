// SPDX-License-Identifier: MIT
// A libjpeg destination that appends the compressed bytes to a growable buffer in memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace quarnel {

class MemoryDestination {
public:
    // Attaches itself to the compression object, whose error manager must be a JpegErrorManager.
    MemoryDestination(jpeg_compress_struct& info, std::vector<std::uint8_t>& output);
    MemoryDestination(const MemoryDestination&) = delete;
    MemoryDestination& operator=(const MemoryDestination&) = delete;

private:
    static void Init(j_compress_ptr info);
    static boolean EmptyBuffer(j_compress_ptr info);
    static void Term(j_compress_ptr info);
    static MemoryDestination& Of(j_compress_ptr info);
    // Appends; a failed growth makes the library stop with the buffer-growth failure.
    void Append(j_compress_ptr info, std::size_t count);

    jpeg_destination_mgr library_; // first member: the library's pointer to it leads back here
    std::vector<std::uint8_t>* output_;
    std::array<JOCTET, 4096> buffer_;
};

} // namespace quarnel
