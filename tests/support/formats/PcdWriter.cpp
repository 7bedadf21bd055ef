// SPDX-License-Identifier: MIT
#include "tests/support/formats/PcdWriter.h"

#include <cstring>

namespace quarnel::test {

std::vector<std::uint8_t> WritePcd(const PcdPlane& luma, const PcdPlane& chroma1,
                                   const PcdPlane& chroma2, std::uint8_t attributes) {
    std::vector<std::uint8_t> file(96 * 2048);
    std::memcpy(file.data() + 2048, "PCD_IPI", 7);
    file[2048 + 0x602] = attributes;
    for (int pair = 0; pair < 256; ++pair) {
        for (int half = 0; half < 2; ++half) {
            for (int x = 0; x < 768; ++x) {
                file.push_back(luma(x, 2 * pair + half));
            }
        }
        for (const PcdPlane* chroma : {&chroma1, &chroma2}) {
            for (int x = 0; x < 384; ++x) {
                file.push_back((*chroma)(x, pair));
            }
        }
    }
    return file;
}

} // namespace quarnel::test
