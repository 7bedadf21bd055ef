// SPDX-License-Identifier: MIT
#include "ui/browser/BrowserIcons.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace quarnel::ui;

namespace {

using quarnel::platform::VolumeType;

// Size, the transparent bottom-left corner, an opaque picture of at most 16 colours.
void checkIcon(const QImage& icon, int height) {
    ASSERT_EQ(icon.size(), QSize(16, height));
    EXPECT_EQ(qAlpha(icon.pixel(0, height - 1)), 0);
    QSet<QRgb> colours;
    int opaque = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb pixel = icon.pixel(x, y);
            EXPECT_TRUE(qAlpha(pixel) == 0 || qAlpha(pixel) == 255) << x << "," << y;
            if (qAlpha(pixel) == 255) {
                colours.insert(pixel);
                ++opaque;
            }
        }
    }
    EXPECT_GE(opaque, 16 * height / 4);
    EXPECT_GE(colours.size(), 2);
    EXPECT_LE(colours.size(), 16);
}

TEST(BrowserIconsTest, DriveIconsAre16By11) {
    for (VolumeType type : {VolumeType::Removable, VolumeType::Fixed, VolumeType::Remote,
                            VolumeType::CdRom, VolumeType::Ram}) {
        SCOPED_TRACE(static_cast<int>(type));
        checkIcon(driveIcon(type), 11);
    }
}

TEST(BrowserIconsTest, FolderIconsAre16By15AndDiffer) {
    for (FolderIcon icon : {FolderIcon::Open, FolderIcon::Current, FolderIcon::Closed}) {
        SCOPED_TRACE(static_cast<int>(icon));
        checkIcon(folderIcon(icon), 15);
    }
    EXPECT_NE(folderIcon(FolderIcon::Open), folderIcon(FolderIcon::Current));
    EXPECT_NE(folderIcon(FolderIcon::Open), folderIcon(FolderIcon::Closed));
}

} // namespace
