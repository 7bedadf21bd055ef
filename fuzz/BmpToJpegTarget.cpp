// SPDX-License-Identifier: MIT
// A libFuzzer target converting its input from BMP to JPEG as the command line does.
#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quarnel::fuzz::ConvertBmpToJpeg({data, size});
    return 0;
}
