// SPDX-License-Identifier: MIT
#include "ui/browser/BrowserIcons.h"

#include <array>
#include <string_view>

namespace quarnel::ui {

using quarnel::platform::VolumeType;

namespace {

// The 16 colours of a VGA display, one letter each.
constexpr std::string_view colourLetters = "krgonptsdRGYBFAw";
constexpr std::array<QRgb, 16> colours = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
// The background, in a colour no picture uses otherwise.
constexpr char background = '.';
constexpr std::size_t backgroundColour = 13;

constexpr std::size_t colourIndex(char letter) {
    return letter == background ? backgroundColour : colourLetters.find(letter);
}

template <std::size_t Rows> using Art = std::array<std::string_view, Rows>;

template <std::size_t Rows> constexpr bool isWellFormed(const Art<Rows>& art) {
    for (std::string_view row : art) {
        if (row.size() != 16) {
            return false;
        }
        for (char letter : row) {
            if (colourIndex(letter) == std::string_view::npos) {
                return false;
            }
        }
    }
    return true;
}

constexpr Art<11> floppyArt = {"................", "..kkkkkkkkkkk...", "..knnsssssnnnk..",
                               "..knnsssksnnnk..", "..knnsssssnnnk..", "..knnnnnnnnnnk..",
                               "..knwwwwwwwwnk..", "..knwwwwwwwwnk..", "..knwwwwwwwwnk..",
                               "..kkkkkkkkkkkk..", "................"};
constexpr Art<11> hardDiskArt = {"................", "................", "................",
                                 ".kkkkkkkkkkkkkk.", ".kwwwwwwwwwwwdk.", ".kwssssssssssdk.",
                                 ".kwssssssssGGdk.", ".kddddddddddddk.", ".kkkkkkkkkkkkkk.",
                                 "................", "................"};
constexpr Art<11> networkArt = {"................", ".kkkkkkkkkkkkkk.", ".kwwwwwwwwwwwdk.",
                                ".kwssssssssGGdk.", ".kddddddddddddk.", ".kkkkkkkkkkkkkk.",
                                ".......kk.......", ".......kk.......", "..kkkkkkkkkkkk..",
                                "................", "................"};
constexpr Art<11> cdRomArt = {"......kkkk......", "....kksswwkk....", "...ksssAwwwwk...",
                              "..ksssskkwwwwk..", "..kssskddkwwAk..", "..ksssskkwwwwk..",
                              "...kssssAwwwk...", "....kksswwkk....", "......kkkk......",
                              "................", "................"};
constexpr Art<11> ramArt = {"................", "................", ".gggggggggggggg.",
                            ".gkkgkkgkkgkkgg.", ".gkkgkkgkkgkkgg.", ".gkkgkkgkkgkkgg.",
                            ".gggggggggggggg.", ".YgYgYgYgYgYgYg.", "................",
                            "................", "................"};

constexpr Art<15> openFolderArt = {"................", "................", "..kkkkk.........",
                                   ".kYYYYYk........", ".kYYYYYYkkkkkk..", ".kYYkkkkkkkkkkkk",
                                   ".kYkYYYYYYYYYYk.", ".kYkYYYYYYYYYk..", ".kkYYYYYYYYYk...",
                                   ".kkYYYYYYYYk....", ".kkkkkkkkkk.....", "................",
                                   "................", "................", "................"};
constexpr Art<15> currentFolderArt = {"................", "................", "..kkkkk.........",
                                      ".kYYYYYk........", ".kYYwwwwwwwk....", ".kYYwkkkkkkkkkkk",
                                      ".kYkwYYYYYYYYYk.", ".kYkYYYYYYYYYk..", ".kkYYYYYYYYYk...",
                                      ".kkYYYYYYYYk....", ".kkkkkkkkkk.....", "................",
                                      "................", "................", "................"};
constexpr Art<15> closedFolderArt = {"................", "................", "................",
                                     "..kkkkk.........", ".kYYYYYk........", ".kkkkkkkkkkkkk..",
                                     ".kYwYYYYYYYYYk..", ".kYYYYYYYYYYYk..", ".kYYYYYYYYYYYk..",
                                     ".kYYYYYYYYYYYk..", ".kYYYYYYYYYYYk..", ".kkkkkkkkkkkkk..",
                                     "................", "................", "................"};

static_assert(isWellFormed(floppyArt) && isWellFormed(hardDiskArt) && isWellFormed(networkArt) &&
              isWellFormed(cdRomArt) && isWellFormed(ramArt) && isWellFormed(openFolderArt) &&
              isWellFormed(currentFolderArt) && isWellFormed(closedFolderArt));

template <std::size_t Rows> QImage paint(const Art<Rows>& art) {
    QImage image(16, static_cast<int>(Rows), QImage::Format_Indexed8);
    QList<QRgb> table(colours.begin(), colours.end());
    image.setColorTable(table);
    for (int y = 0; y < image.height(); ++y) {
        const std::string_view row = art[static_cast<std::size_t>(y)];
        for (int x = 0; x < 16; ++x) {
            image.setPixel(x, y, static_cast<uint>(colourIndex(row[static_cast<std::size_t>(x)])));
        }
    }
    table[image.pixelIndex(0, image.height() - 1)] = qRgba(0, 0, 0, 0);
    image.setColorTable(table);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

const QImage& driveIcon(VolumeType type) {
    static const std::array<QImage, 5> icons = {paint(floppyArt), paint(hardDiskArt),
                                                paint(networkArt), paint(cdRomArt), paint(ramArt)};
    return icons[static_cast<std::size_t>(type)];
}

const QImage& folderIcon(FolderIcon icon) {
    static const std::array<QImage, 3> icons = {paint(openFolderArt), paint(currentFolderArt),
                                                paint(closedFolderArt)};
    return icons[static_cast<std::size_t>(icon)];
}

} // namespace quarnel::ui
