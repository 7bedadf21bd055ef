// SPDX-License-Identifier: MIT
#include "ui/files/FileTypes.h"

#include <gtest/gtest.h>

namespace quarnel::ui {
namespace {

TEST(FileTypes, EachExtensionIsLookedUpOnceWhateverItsCase) {
    FileTypes types;
    const QString bitmap = types.typeOf(QStringLiteral("a.bmp"));
    EXPECT_FALSE(bitmap.isEmpty());
    for (int i = 0; i < 3000; ++i) {
        const QString number = QString::number(i);
        EXPECT_EQ(types.typeOf(number + QStringLiteral(".bmp")), bitmap);
        EXPECT_EQ(types.typeOf(number + QStringLiteral(".BMP")), bitmap);
        types.typeOf(number + QStringLiteral(".jpg"));
        types.typeOf(number);
    }
    // ".bmp", ".jpg" and no extension at all.
    EXPECT_EQ(types.lookups(), 3);
    EXPECT_NE(types.typeOf(QStringLiteral("x.jpg")), bitmap);
}

} // namespace
} // namespace quarnel::ui
