// SPDX-License-Identifier: MIT
#include "tests/support/Seeds.h"

namespace quarnel::test {

std::map<std::string, Seeds> AllSeeds() {
    return {
        {"bmp", BmpSeeds()},   {"bmp_to_jpeg", BmpSeeds()}, {"jpg", JpegSeeds()},
        {"ico", IconSeeds()},  {"wmf", WmfSeeds()},         {"emf", EmfSeeds()},
        {"tga", TargaSeeds()}, {"tif", TiffSeeds()},        {"sgi", SgiSeeds()},
        {"pcx", PcxSeeds()},   {"rla", RlaSeeds()},         {"psd", PsdSeeds()},
        {"ppm", PpmSeeds()},   {"pic", AutodeskSeeds()},    {"pcd", PcdSeeds()},
        {"gif", GifSeeds()},   {"cut", CutSeeds()},
    };
}

} // namespace quarnel::test
