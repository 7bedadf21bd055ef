// SPDX-License-Identifier: MIT
#include "app/Usage.h"

#include "platform/ProgramInfo.h"
#include "quarnel/Version.h"

#include <cstdio>

namespace quarnel {

void PrintUsage() {
    const std::string name = platform::ProgramFileName();
    std::printf(
        "Usage: %s SOURCE.bmp DEST.jpg\n"
        "       %s\n"
        "\n"
        "With two parameters, converts the Windows bitmap SOURCE.bmp into DEST.jpg without a\n"
        "window: baseline JFIF, quality 90, luminance sampled 2 x 2. An existing DEST.jpg is\n"
        "replaced. Exits with 0, or with 1 after a failure, which it reports on standard error.\n"
        "\n"
        "With any other number of parameters, opens the converter's window.\n"
        "\n"
        "  -h, --help     print this help and exit\n"
        "      --version  print the version and exit\n",
        name.c_str(), name.c_str());
}

void PrintVersion() {
    std::printf("quarnel %s\n", kProgramVersion);
}

} // namespace quarnel
