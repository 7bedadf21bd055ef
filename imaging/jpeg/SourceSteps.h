// SPDX-License-Identifier: MIT
// What the JPEG sources over memory and over a stream do alike when the library asks for more
// bytes or skips some.
#pragma once

#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

namespace quarnel {

// Nothing more to hand over: a file that gave no byte at all is empty (a JPEG error); otherwise an
// end-of-image marker ends what was cut short.
void HandOverEnd(j_decompress_ptr info, bool anythingGiven);

// Skips count bytes of those the library holds; how many more lie beyond them, or 0.
std::size_t SkipHeld(jpeg_source_mgr& source, long count);

} // namespace quarnel
