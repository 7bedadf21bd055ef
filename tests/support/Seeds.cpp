// SPDX-License-Identifier: MIT
#include "tests/support/Seeds.h"

#include "tests/support/PackFixtures.h"

namespace quarnel::test {

std::map<std::string, Seeds> AllSeeds() {
    std::map<std::string, Seeds> seeds{
        {"bmp", BmpSeeds()},  {"bmp_to_jpeg", BmpSeeds()}, {"jpg", JpegSeeds()},
        {"ico", IconSeeds()}, {"wmf", WmfSeeds()},         {"emf", EmfSeeds()},
    };
    for (const PackFixtures& format : kPackFixtures) {
        seeds[format.FuzzTarget] = format.FuzzSeeds();
    }
    return seeds;
}

} // namespace quarnel::test
