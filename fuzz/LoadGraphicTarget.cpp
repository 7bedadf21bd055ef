// SPDX-License-Identifier: MIT
// A libFuzzer target loading its input by the extension the build gives it.
#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quarnel::fuzz::LoadAndDraw(QUARNEL_FUZZ_EXTENSION, {data, size});
    return 0;
}
