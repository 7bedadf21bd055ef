// SPDX-License-Identifier: MIT
#include "tests/support/formats/KnownPicture.h"

namespace quarnel::test {

KnownPicture::KnownPicture(int width, int height)
    : Width(width), Height(height), Pixels(static_cast<std::size_t>(width * height)) {}

KnownPicture IndexedPicture::Colors() const {
    KnownPicture picture(Width, Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            picture.At(x, y) = Palette[Index(x, y)];
            picture.At(x, y).Reserved = 255;
        }
    }
    return picture;
}

namespace {

// A value that repeats for pairs of pixels so that run-length coders find runs.
int PatternValue(int x, int y, int salt) {
    return (x / 2) * 37 + y * 53 + salt * 91 + (x * y) % 7;
}

std::uint8_t Component(int value, int step) {
    const int levels = 255 / step + 1;
    return static_cast<std::uint8_t>((value % levels) * step);
}

} // namespace

KnownPicture ColorPattern(int width, int height, bool alpha, int componentStep) {
    KnownPicture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.At(x, y) = TRGBQuad{Component(PatternValue(x, y, 1), componentStep),
                                        Component(PatternValue(x, y, 2), componentStep),
                                        Component(PatternValue(x, y, 3), componentStep),
                                        alpha ? Component(PatternValue(x, y, 4), componentStep)
                                              : std::uint8_t{255}};
        }
    }
    return picture;
}

KnownPicture GreyPattern(int width, int height, bool alpha, int componentStep) {
    KnownPicture picture = ColorPattern(width, height, alpha, componentStep);
    for (auto& pixel : picture.Pixels) {
        pixel.Blue = pixel.Green = pixel.Red;
    }
    return picture;
}

IndexedPicture IndexedPattern(int width, int height, int colorCount) {
    IndexedPicture picture{width, height, {}, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.Indices.push_back(
                static_cast<std::uint8_t>(PatternValue(x, y, 0) % colorCount));
        }
    }
    for (int i = 0; i < colorCount; ++i) {
        picture.Palette.push_back(TRGBQuad{static_cast<std::uint8_t>(i * 7 + 3),
                                           static_cast<std::uint8_t>(255 - i),
                                           static_cast<std::uint8_t>(i * 13 % 256), 0});
    }
    return picture;
}

} // namespace quarnel::test
