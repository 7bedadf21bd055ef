// SPDX-License-Identifier: MIT
#include "tests/support/formats/PackBits.h"

#include <algorithm>

namespace quarnel::test {

std::vector<std::uint8_t> PackBits(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t run = 1;
        while (i + run < bytes.size() && run < 128 && bytes[i + run] == bytes[i]) {
            ++run;
        }
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(257 - run));
            out.push_back(bytes[i]);
            i += run;
            continue;
        }
        // Literals up to the next run of two equal bytes.
        std::size_t count = 1;
        while (i + count < bytes.size() && count < 128 &&
               !(i + count + 1 < bytes.size() && bytes[i + count] == bytes[i + count + 1])) {
            ++count;
        }
        out.push_back(static_cast<std::uint8_t>(count - 1));
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i),
                   bytes.begin() + static_cast<std::ptrdiff_t>(i + count));
        i += count;
    }
    return out;
}

} // namespace quarnel::test
