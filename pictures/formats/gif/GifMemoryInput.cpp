// SPDX-License-Identifier: MIT
#include "pictures/formats/gif/GifMemoryInput.h"

#include <algorithm>
#include <cstring>

namespace quarnel {

namespace {

int ReadInput(GifFileType* gif, GifByteType* buffer, int size) {
    auto& input = *static_cast<GifMemoryInput*>(gif->UserData);
    if (size <= 0) {
        return 0;
    }
    const std::size_t count =
        std::min(static_cast<std::size_t>(size), input.Bytes.size() - input.Position);
    if (count != 0) {
        std::memcpy(buffer, input.Bytes.data() + input.Position, count);
    }
    input.Position += count;
    return static_cast<int>(count);
}

} // namespace

GifFileType* OpenGifInMemory(GifMemoryInput& input, int* error) {
    return DGifOpen(&input, ReadInput, error);
}

} // namespace quarnel
