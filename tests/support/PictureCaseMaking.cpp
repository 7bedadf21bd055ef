// SPDX-License-Identifier: MIT
#include "tests/support/PictureCaseMaking.h"

#include <algorithm>

namespace quarnel::test {

std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

TRGBQuad Quad(TColor colour) {
    return {colour.Blue, colour.Green, colour.Red, 255};
}

KnownPicture Filled(int width, int height, const std::function<TRGBQuad(int x, int y)>& colour) {
    KnownPicture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.At(x, y) = colour(x, y);
        }
    }
    return picture;
}

// Alpha that varies from pixel to pixel, 0 included: a picture shows opaque whatever it holds.
KnownPicture WithAlpha(KnownPicture picture) {
    for (std::size_t i = 0; i < picture.Pixels.size(); ++i) {
        picture.Pixels[i].Reserved = static_cast<std::uint8_t>(i * 37 % 256);
    }
    return picture;
}

PictureCase Shown(std::string fileName, std::vector<std::uint8_t> bytes, KnownPicture picture,
                  int tolerance) {
    PictureCase row;
    row.FileName = std::move(fileName);
    row.Bytes = std::move(bytes);
    row.Picture = std::move(picture);
    row.Tolerance = tolerance;
    return row;
}

std::uint32_t Channel(const KnownPicture& picture, int c, int x, int y) {
    const TRGBQuad& p = picture.At(x, y);
    const std::uint8_t channels[] = {p.Red, p.Green, p.Blue, p.Reserved};
    return channels[c];
}

} // namespace quarnel::test
