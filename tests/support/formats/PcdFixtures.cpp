// SPDX-License-Identifier: MIT
#include "tests/support/PictureCaseMaking.h"
#include "tests/support/Seeds.h"
#include "tests/support/formats/PcdWriter.h"

namespace quarnel::test {

Seeds PcdSeeds() {
    Seeds seeds;
    for (const std::uint8_t attributes : {0, 1}) { // upright, and turned a quarter
        seeds.push_back(WritePcd(
            [](int x, int y) { return static_cast<std::uint8_t>(x + y); },
            [](int x, int) { return static_cast<std::uint8_t>(100 + x % 100); },
            [](int, int y) { return static_cast<std::uint8_t>(90 + y % 100); }, attributes));
    }
    return seeds;
}

namespace {

// Luma 100 throughout; the left half's blue chroma raised: Kodak's equations give the colours.
PictureCase Pcd() {
    constexpr std::uint8_t kNeutral1 = 156;
    constexpr std::uint8_t kNeutral2 = 137;
    const KnownPicture shown = Filled(768, 512, [](int x, int) {
        return x < 384 ? TRGBQuad{225, 119, 136, 255} : TRGBQuad{136, 136, 136, 255};
    });
    return Shown("picture.pcd",
                 WritePcd([](int, int) { return std::uint8_t{100}; },
                          [](int x, int) { return x < 192 ? std::uint8_t{196} : kNeutral1; },
                          [](int, int) { return kNeutral2; }),
                 shown);
}

} // namespace

std::vector<PictureCaseRow> PcdCases() {
    return {{"Pcd", Pcd}};
}

} // namespace quarnel::test
