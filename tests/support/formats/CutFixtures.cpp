// SPDX-License-Identifier: MIT
#include "tests/support/PictureCaseMaking.h"
#include "tests/support/Seeds.h"
#include "tests/support/formats/CutWriter.h"

namespace quarnel::test {

Seeds CutSeeds() {
    return {WriteCut(IndexedPattern(9, 6, 16)), WriteCut(IndexedPattern(300, 2, 2))};
}

namespace {

// Without a palette file beside it a cut shows greys, black to white at its highest index.
PictureCase Cut() {
    IndexedPicture picture = IndexedPattern(40, 30, 16);
    const int highest = *std::max_element(picture.Indices.begin(), picture.Indices.end());
    IndexedPicture shown = picture;
    for (int i = 0; i <= highest; ++i) {
        const auto grey = Byte((i * 255 + highest / 2) / highest);
        shown.Palette[static_cast<std::size_t>(i)] = {grey, grey, grey, 0};
    }
    return Shown("picture.cut", WriteCut(picture), shown.Colors());
}

} // namespace

std::vector<PictureCaseRow> CutCases() {
    return {{"Cut", Cut}};
}

} // namespace quarnel::test
