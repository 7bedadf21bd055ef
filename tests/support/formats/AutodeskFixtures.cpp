// SPDX-License-Identifier: MIT
#include "tests/support/PictureCaseMaking.h"
#include "tests/support/Seeds.h"
#include "tests/support/formats/AutodeskWriter.h"

namespace quarnel::test {

Seeds AutodeskSeeds() {
    return {WriteAutodesk(IndexedPattern(8, 6, 64)), WriteAutodesk(IndexedPattern(1, 1, 1))};
}

namespace {

// Six bits a component, as the files store them; shown scaled to eight.
PictureCase Autodesk(std::string fileName) {
    IndexedPicture picture = IndexedPattern(40, 30, 64);
    IndexedPicture shown = picture;
    for (std::size_t i = 0; i < picture.Palette.size(); ++i) {
        TRGBQuad& c = picture.Palette[i];
        c = {Byte(c.Blue & 63), Byte(c.Green & 63), Byte(c.Red & 63), 0};
        const auto eight = [](int six) { return Byte((six * 255 + 31) / 63); };
        shown.Palette[i] = {eight(c.Blue), eight(c.Green), eight(c.Red), 0};
    }
    return Shown(std::move(fileName), WriteAutodesk(picture), shown.Colors());
}

} // namespace

std::vector<PictureCaseRow> AutodeskCases() {
    return {{"Pic", [] { return Autodesk("picture.pic"); }},
            {"Cel", [] { return Autodesk("picture.cel"); }}};
}

} // namespace quarnel::test
