// SPDX-License-Identifier: MIT
// Prints the EXPECTED line of each picture file named, as the tests would find it; with
// --pixels <file> before a name, also writes what that file shows (the bytes the digest is of),
// to be compared with another program's decoding, e.g. `convert x.tga -depth 8 bgr:-`.
#include "imaging/Exceptions.h"
#include "pictures/picture/Picture.h"
#include "tests/data-driven/Sha256.h"
#include "tests/data-driven/ShownPicture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace quarnel;

int main(int argc, char** argv) {
    std::string pixelsOut;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pixels" && i + 1 < argc) {
            pixelsOut = argv[++i];
            continue;
        }
        const std::string name = std::filesystem::path(arg).filename().string();
        TPicture picture;
        try {
            picture.LoadFromFile(arg);
        } catch (const Exception& e) {
            std::printf("%s refused %s\n", name.c_str(), e.Message().c_str());
            continue;
        }
        try {
            const auto shown = test::ShownPictureOf(*picture.Graphic());
            if (!shown) {
                std::printf("%s holds no pixels\n", name.c_str());
                continue;
            }
            std::printf("%s %dx%d %s\n", name.c_str(), shown->Width, shown->Height,
                        test::Sha256Hex(shown->Pixels).c_str());
            if (!pixelsOut.empty()) {
                std::ofstream(pixelsOut, std::ios::binary)
                    .write(reinterpret_cast<const char*>(shown->Pixels.data()),
                           static_cast<std::streamsize>(shown->Pixels.size()));
                pixelsOut.clear();
            }
        } catch (const Exception& e) {
            std::printf("%s undecodable %s\n", name.c_str(), e.Message().c_str());
        }
    }
    return 0;
}
