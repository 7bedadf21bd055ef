// SPDX-License-Identifier: MIT
// Loading a Picture by the file name's extension, its bitmap view, assignment and change signals.
#include "pictures/picture/Picture.h"
#include "imaging/Bitmap.h"
#include "imaging/Exceptions.h"
#include "imaging/jpeg/JPEGImage.h"
#include "pictures/formats/targa/TargaGraphic.h"
#include "pictures/icon/Icon.h"
#include "pictures/metafile/Metafile.h"
#include "pictures/picture/FileFormats.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/IconWriter.h"
#include "tests/support/MetafileWriter.h"
#include "tests/support/Refusal.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::TempDir;
using test::WriteFile;

// A file name and the extension expected from it: no dot, and the letter case kept as written.
struct ExtensionCase {
    const char* Name;
    const char* Extension;
};

// The extension is what follows the last dot, and only a dot after the last '/' or ':' counts.
// "photo.tar.gz" gives "gz", "/pics.old/photo" gives "" because the dot lies in a folder name, and
// "C:photo.png" gives "png". A name that starts with a dot yields the rest: ".hidden" gives
// "hidden".
TEST(ExtractPictureExtensionTest, TakesWhatFollowsTheLastDotAfterEveryFolderOrDriveSeparator) {
    const ExtensionCase cases[] = {
        {"photo.bmp", "bmp"},
        {"photo.BMP", "BMP"},
        {"photo.tar.gz", "gz"},
        {"/pics.old/photo.Jpg", "Jpg"},
        {"photo", ""},
        {"photo.", ""},
        {"", ""},
        {".hidden", "hidden"},
        {"/pics.old/photo", ""},
        {"C:/pics.old/photo", ""},
        {"pics.old:photo", ""},
        {"C:photo.png", "png"},
        // The backslash is an ordinary character in POSIX names.
        {"pics.old\\photo", "old\\photo"},
    };
    for (const ExtensionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ExtractPictureExtension(c.Name), c.Extension);
    }
}

// Counts OnChange calls from the picture, so each test can check how many change signals an
// operation sent.
class PictureTest : public testing::Test {
protected:
    void SetUp() override {
        // The callback is set before any test step, so the first Bitmap() on an empty picture
        // already counts as change 1.
        picture.SetOnChange([this] { ++changes; });
    }

    // Writes the file into the test's folder and returns its path.
    std::string Fixture(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // Writing the same name again overwrites the file, so the helpers below can be called
        // repeatedly for one path.
        WriteFile(dir.File(name), bytes);
        return dir.File(name);
    }
    std::string Bmp(const std::string& name) {
        // A 3×2 24-bit BMP whose pixels all differ: red is x*100 and blue is y*200, so (2,1) is
        // red 200, blue 200. Both products stay within 0..255.
        return Fixture(name, test::WriteBmp24(3, 2, [](int x, int y) {
                           return TColor{static_cast<std::uint8_t>(x * 100), 0,
                                         static_cast<std::uint8_t>(y * 200)};
                       }));
    }
    std::string Icon(const std::string& name) {
        // An icon holding one 5×4, 32-bit image with every pixel 0xFF00FF00; the tests check width
        // 5 and height 4.
        return Fixture(name, test::WriteIcon({test::WriteIconDib(
                                 test::DibImage(5, 4, 32, [](int, int) { return 0xFF00FF00u; }))}));
    }
    // Expects the load to fail with the message, the picture and its observers untouched.
    void ExpectLoadFails(const std::string& path, const std::string& message) {
        SCOPED_TRACE(path);
        // Takes a snapshot of the held graphic, its width and the change count, so the checks
        // below can prove that a failed load replaces nothing and signals no one.
        const TGraphic* before = picture.Graphic();
        const int width = picture.Width();
        const int changesBefore = changes;
        // Refused must see an Exception carrying this message.
        EXPECT_TRUE(test::Refused<Exception>([&] { picture.LoadFromFile(path); }, message));
        EXPECT_EQ(picture.Graphic(), before);
        EXPECT_EQ(picture.Width(), width);
        EXPECT_EQ(changes, changesBefore);
    }

    TempDir dir;
    TPicture picture;
    int changes = 0;
};

// Each file is loaded into the same picture, so every case also checks that a load replaces the
// previous content.
TEST_F(PictureTest, PicksTheClassByTheExtensionInAnyCase) {
    struct Case {
        std::string Name;
        const TGraphicClass* Class;
        int Width;
    };
    const Case cases[] = {
        {Bmp("photo.bmp"), &TBitmap::Class, 3},
        {Bmp("photo.BMP"), &TBitmap::Class, 3},
        {Bmp("photo.Bmp"), &TBitmap::Class, 3},
        {Bmp("photo.dib"), &TBitmap::Class, 3},
        {Bmp("photo.rle"), &TBitmap::Class, 3},
        {Fixture("photo.JPG", {}), &TJPEGImage::Class, 0}, // an empty JPEG file loads empty
        {Fixture("photo.jpeg", {}), &TJPEGImage::Class, 0},
        {Icon("photo.ICO"), &TIcon::Class, 5},
        {Fixture("drawing.wmf", test::WriteWmf({})), &TMetafile::Class, 96},
        {Fixture("drawing.Emf", test::WriteEmf({})), &TMetafile::Class, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Taken per case, so each load must send exactly one change signal.
        const int changesBefore = changes;
        picture.LoadFromFile(c.Name);
        ASSERT_NE(picture.Graphic(), nullptr);
        EXPECT_EQ(&picture.Graphic()->ClassType(), c.Class);
        EXPECT_EQ(picture.Width(), c.Width);
        EXPECT_EQ(changes, changesBefore + 1);
    }
}

// The 24-bit reference BMP is loaded under other extensions of TBitmap and compared byte for byte,
// row by row.
TEST_F(PictureTest, BitmapExtensionsAllReadTheSamePicture) {
    picture.LoadFromFile(Bmp("photo.bmp"));
    // Copied, because the picture's Bitmap() returns a reference into content that later loads
    // could change.
    const TBitmap reference = picture.Bitmap();
    for (const char* name : {"photo.dib", "photo.RLE"}) {
        SCOPED_TRACE(name);
        TPicture other;
        other.LoadFromFile(Bmp(name));
        const TBitmap& bitmap = other.Bitmap();
        ASSERT_EQ(bitmap.Height(), reference.Height());
        EXPECT_EQ(bitmap.PixelFormat(), reference.PixelFormat());
        for (int y = 0; y < bitmap.Height(); ++y) {
            // Nine bytes per row: 3 pixels of 3 bytes each in 24-bit format.
            EXPECT_TRUE(
                std::equal(bitmap.ScanLine(y), bitmap.ScanLine(y) + 9, reference.ScanLine(y)));
        }
    }
}

// A BMP is loaded first so each refusal can also be checked to keep it. The message repeats the
// extension in the case it was written, e.g. "(.PNG)".
TEST_F(PictureTest, RefusesUnregisteredExtensionsWithoutOpeningTheFile) {
    const std::string bmp = Bmp("photo.bmp");
    picture.LoadFromFile(bmp);
    const ExtensionCase cases[] = {
        {"photo.png", "png"},   {"photo.PNG", "PNG"},      {"photo", ""},
        {"photo.", ""},         {"C:/pics.old/photo", ""}, {"/pics.old/photo", ""},
        {"pics.old:photo", ""}, {"photo.bmp.bak", "bak"},
    };
    for (const ExtensionCase& c : cases) {
        // The files do not exist: opening one would fail with another message.
        ExpectLoadFails(dir.File(c.Name),
                        std::string("Unknown picture file extension (.") + c.Extension + ")");
    }
    // An existing file with an unregistered extension is refused the same way.
    ExpectLoadFails(Bmp("real.png"), "Unknown picture file extension (.png)");
}

TEST_F(PictureTest, FailedLoadsKeepThePreviousPicture) {
    picture.LoadFromFile(Icon("before.ico"));
    test::IconFileLayout cursor;
    cursor.Type = 2;
    auto notBmp = test::WriteBmp24(2, 2, [](int, int) { return TColor{}; });
    // With a wrong signature the file passes the extension check but fails in the bitmap reader.
    notBmp[1] = 'C'; // the signature
    const struct {
        std::string Path;
        std::string Message;
    } cases[] = {
        {dir.File("missing.bmp"),
         "Cannot open file " + dir.File("missing.bmp") + ". No such file or directory"},
        {dir.File("missing.ICO"),
         "Cannot open file " + dir.File("missing.ICO") + ". No such file or directory"},
        {dir.Path().string() + "/", "Unknown picture file extension (.)"},
        {Fixture("bad.bmp", notBmp), "Bitmap image is not valid"},
        {Fixture("short.bmp", {'B', 'M', 1, 2, 3}), "Stream read error"},
        {Fixture("bad.ico", test::WriteIcon(cursor)), "Icon image is not valid"},
        {Fixture("short.ico", {0, 0, 1}), "Stream read error"},
        {Bmp("photo.gif"), "Not a valid GIF file."}, // a BMP is read by the extension's reader
        {Fixture("bad.wmf", {1, 2, 3, 4, 5, 6, 7, 8}), "Metafile is not valid"},
    };
    // All cases run against the icon loaded at the start, which must still be held once every load
    // has failed.
    for (const auto& c : cases) {
        ExpectLoadFails(c.Path, c.Message);
    }
    EXPECT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Height(), 4);
}

// Bitmap() on icon, JPEG or metafile content discards it and installs an empty TBitmap, with
// exactly one change signal.
TEST_F(PictureTest, BitmapViewReplacesEveryOtherContentByAnEmptyBitmap) {
    const std::string files[] = {Icon("icon.ico"), Fixture("photo.jpg", {}),
                                 Fixture("drawing.wmf", test::WriteWmf({}))};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        picture.LoadFromFile(file);
        const int changesBefore = changes;
        TBitmap& bitmap = picture.Bitmap();
        EXPECT_EQ(&bitmap.ClassType(), &TBitmap::Class);
        EXPECT_EQ(picture.Graphic(), &bitmap);
        EXPECT_EQ(bitmap.Width(), 0);
        EXPECT_EQ(bitmap.Height(), 0);
        EXPECT_EQ(picture.Width(), 0);
        EXPECT_EQ(changes, changesBefore + 1);
    }
}

// On an empty picture Bitmap() creates a device-format bitmap and signals once. A second call
// finds a bitmap already held, so it sends no signal.
TEST_F(PictureTest, BitmapViewOfAnEmptyPictureLeavesItHoldingAnEmptyBitmap) {
    TBitmap& bitmap = picture.Bitmap();
    EXPECT_EQ(picture.Graphic(), &bitmap);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pfDevice);
    EXPECT_EQ(changes, 1);
    // Asked again, the same Bitmap comes back without a change.
    EXPECT_EQ(&picture.Bitmap(), &bitmap);
    EXPECT_EQ(changes, 1);
}

// For a TBitmap, and for TTargaGraphic, which Bitmap() also returns as is, Bitmap() hands back the
// held object itself and sends no signal.
TEST_F(PictureTest, BitmapViewReturnsABitmapOrSubclassItself) {
    auto targa = std::make_unique<TTargaGraphic>();
    targa->NewImage(4, 3, TPixelFormat::pf24bit);
    std::unique_ptr<TGraphic> pack = std::move(targa);
    picture.LoadFromFile(Bmp("photo.bmp"));
    for (const bool packClass : {false, true}) {
        SCOPED_TRACE(packClass ? "TTargaGraphic" : "TBitmap");
        if (packClass) {
            // Set before changesBefore is read, so this replacement's signal is not counted. pack
            // is moved only on this second iteration.
            picture.SetGraphic(std::move(pack));
        }
        const TGraphic* held = picture.Graphic();
        const int changesBefore = changes;
        EXPECT_EQ(&picture.Bitmap(), held);
        EXPECT_GT(picture.Bitmap().Width(), 0);
        EXPECT_EQ(changes, changesBefore);
    }
    EXPECT_EQ(&picture.Graphic()->ClassType(), &TTargaGraphic::Class);
}

TEST_F(PictureTest, AssignCopiesIntoANewObjectOfTheSameClass) {
    TPicture source;
    source.LoadFromFile(Icon("icon.ico"));
    picture.LoadFromFile(Bmp("photo.bmp"));
    const int changesBefore = changes;

    // Assign makes a new object of the source's class rather than sharing it, so the two pictures
    // hold different pointers.
    picture.Assign(source);
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_NE(picture.Graphic(), source.Graphic());
    EXPECT_EQ(&picture.Graphic()->ClassType(), &TIcon::Class);
    EXPECT_EQ(picture.Width(), 5);
    EXPECT_EQ(picture.Height(), 4);
    EXPECT_EQ(changes, changesBefore + 1);

    TTargaGraphic targa;
    targa.NewImage(7, 2, TPixelFormat::pf24bit);
    // Also accepts a graphic pointer and copies it: the local targa goes out of scope while the
    // picture keeps its copy.
    picture.Assign(&targa);
    EXPECT_EQ(&picture.Graphic()->ClassType(), &TTargaGraphic::Class);
    EXPECT_EQ(picture.Width(), 7);
    EXPECT_EQ(changes, changesBefore + 2);

    // Assigning null empties the picture and still counts as a change.
    picture.Assign(nullptr);
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(changes, changesBefore + 3);

    TPicture empty;
    picture.Assign(source);
    picture.Assign(empty);
    EXPECT_EQ(picture.Graphic(), nullptr);
    // Assigning the icon and then the empty picture gives two more signals, five in all since
    // changesBefore.
    EXPECT_EQ(changes, changesBefore + 5);
}

TEST_F(PictureTest, ChangesOfTheHeldGraphicReachTheOwner) {
    picture.LoadFromFile(Bmp("photo.bmp"));
    const int changesBefore = changes;
    // A change inside the held bitmap reaches the picture's OnChange, one signal for one NewImage.
    picture.Bitmap().NewImage(10, 10, TPixelFormat::pf24bit);
    EXPECT_EQ(changes, changesBefore + 1);
    EXPECT_EQ(picture.Width(), 10);
}

TEST_F(PictureTest, AReplacedGraphicNoLongerSignals) {
    TPicture other;
    int otherChanges = 0;
    other.SetOnChange([&] { ++otherChanges; });
    other.LoadFromFile(Bmp("photo.bmp"));
    picture.Assign(other);
    const int changesBefore = changes;
    // Only other hears this change. otherChanges is 2: one for its load and one for NewImage,
    // because Bitmap() on bitmap content sends nothing. picture keeps its own 3-pixel-wide copy.
    other.Bitmap().NewImage(2, 2, TPixelFormat::pf24bit);
    EXPECT_EQ(changes, changesBefore); // the copy is the picture's own
    EXPECT_EQ(otherChanges, 2);
    EXPECT_EQ(picture.Width(), 3);
}

} // namespace
} // namespace quarnel
