// SPDX-License-Identifier: MIT
// Writes the seed corpus of every fuzz target: one folder per target under the given folder.
#include "tests/support/Seeds.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const auto& [target, seeds] : quarnel::test::AllSeeds()) {
        const auto folder = root / target;
        std::filesystem::create_directories(folder);
        int index = 0;
        for (const auto& seed : seeds) {
            std::ofstream out(folder / ("seed" + std::to_string(index++)), std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.data()),
                      static_cast<std::streamsize>(seed.size()));
        }
    }
    return 0;
}
