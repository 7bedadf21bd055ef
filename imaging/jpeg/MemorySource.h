// SPDX-License-Identifier: MIT
// A libjpeg source over bytes in memory, handed over 4096 at a time. Data that run out after the
// start end the image as if an end-of-image marker followed, so a cut file decodes as far as it
// goes; no data at all is the library's empty-input error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <span>

namespace quarnel {

class MemorySource {
public:
    // Attaches itself to the decompression object; the bytes must outlive it.
    MemorySource(jpeg_decompress_struct& info, std::span<const std::uint8_t> data);
    MemorySource(const MemorySource&) = delete;
    MemorySource& operator=(const MemorySource&) = delete;

private:
    static void Init(j_decompress_ptr info);
    static boolean Fill(j_decompress_ptr info);
    static void Skip(j_decompress_ptr info, long count);
    static void Term(j_decompress_ptr info);
    static MemorySource& Of(j_decompress_ptr info);

    jpeg_source_mgr library_; // first member: the library's pointer to it leads back here
    std::span<const std::uint8_t> data_;
    std::size_t offset_ = 0; // of the next byte not yet handed over
};

} // namespace quarnel
