// SPDX-License-Identifier: MIT
// The Bitmap as a value: empty state, and copies that share pixels until one side changes.
#include "tests/imaging/bmp/BmpTesting.h"
#include "tests/support/BmpWriter.h"

#include <gtest/gtest.h>

namespace quarnel::test {
namespace {

TBitmap Loaded8Bit() {
    BmpLayout layout;
    layout.Width = 4;
    layout.Height = 2;
    layout.BitCount = 8;
    layout.Colors = DistinctColors(4);
    layout.Pixels = PackPixels(4, 2, 8, [](int x, int y) { return (x + y) % 4; });
    TBitmap bitmap;
    bitmap.SetImage(ReadImage(WriteBmp(layout)));
    return bitmap;
}

TEST(BitmapTest, NewBitmapIsEmpty) {
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pfDevice);
    EXPECT_TRUE(bitmap.Colors().empty());
}

TEST(BitmapTest, CopiesShareThePixelsUntilRead) {
    const TBitmap original = Loaded8Bit();
    TBitmap copy(original);
    EXPECT_EQ(copy.Image(), original.Image());
    const TBitmap& constCopy = copy;
    EXPECT_EQ(constCopy.ScanLine(1)[0], original.ScanLine(1)[0]);
    EXPECT_EQ(copy.Image(), original.Image()) << "reading does not unshare";
}

struct Change {
    const char* Name;
    std::function<void(TBitmap&)> Apply;
};

TEST(BitmapTest, ChangingOneSideNeverReachesTheOther) {
    const std::vector<Change> changes = {
        {"writing a row", [](TBitmap& b) { b.ScanLine(0)[1] = 0x55; }},
        {"new colours",
         [](TBitmap& b) {
             b.SetColors({{9, 9, 9, 0}});
         }},
        {"pixel format", [](TBitmap& b) { b.SetPixelFormat(TPixelFormat::pf24bit); }},
        {"emptying", [](TBitmap& b) { b.SetImage(nullptr); }},
    };
    for (const Change& change : changes) {
        for (const bool changeTheCopy : {true, false}) {
            SCOPED_TRACE(std::string(change.Name) +
                         (changeTheCopy ? " in the copy" : " in the original"));
            TBitmap original = Loaded8Bit();
            TBitmap copy;
            copy = original;
            const auto pixelsBefore = RowsTopDown(*original.Image());
            const auto colorsBefore = original.Colors();

            change.Apply(changeTheCopy ? copy : original);

            const TBitmap& untouched = changeTheCopy ? original : copy;
            const TBitmap& changed = changeTheCopy ? copy : original;
            ASSERT_NE(untouched.Image(), nullptr);
            EXPECT_NE(untouched.Image(), changed.Image());
            EXPECT_EQ(untouched.PixelFormat(), TPixelFormat::pf8bit);
            EXPECT_EQ(RowsTopDown(*untouched.Image()), pixelsBefore);
            EXPECT_EQ(untouched.Colors(), colorsBefore);
        }
    }
}

TEST(BitmapTest, PrivateCopyKeepsEverythingButTheChange) {
    TBitmap original = Loaded8Bit();
    TBitmap copy(original);
    copy.ScanLine(0)[1] = 0x03;
    EXPECT_EQ(copy.ScanLine(0)[1], 0x03);
    EXPECT_EQ(copy.ScanLine(0)[0], original.ScanLine(0)[0]);
    EXPECT_EQ(copy.Colors(), original.Colors());
    EXPECT_EQ(copy.Width(), 4);
    EXPECT_EQ(copy.Height(), 2);
    EXPECT_EQ(copy.PixelFormat(), TPixelFormat::pf8bit);
}

TEST(BitmapTest, UnsharedBitmapChangesInPlace) {
    TBitmap bitmap = Loaded8Bit();
    const TBitmapImage* image = bitmap.Image();
    bitmap.ScanLine(1)[0] = 2;
    bitmap.SetColors(DistinctColors(2));
    EXPECT_EQ(bitmap.Image(), image);
}

TEST(BitmapTest, AssignSharesAndSignalsTheChange) {
    const TBitmap source = Loaded8Bit();
    TBitmap target;
    int changes = 0;
    target.SetOnChange([&] { ++changes; });
    target.Assign(source);
    EXPECT_EQ(target.Image(), source.Image());
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace quarnel::test
