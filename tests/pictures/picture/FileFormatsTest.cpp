// SPDX-License-Identifier: MIT
// The registry of picture file formats: its rows after start-up, lookup and removal.
#include "pictures/picture/FileFormats.h"
#include "imaging/Bitmap.h"
#include "imaging/jpeg/JPEGImage.h"
#include "pictures/formats/autodesk/AutodeskGraphic.h"
#include "pictures/formats/cut/CUTGraphic.h"
#include "pictures/formats/gif/GIFGraphic.h"
#include "pictures/formats/pcd/PCDGraphic.h"
#include "pictures/formats/pcx/PCXGraphic.h"
#include "pictures/formats/ppm/PPMGraphic.h"
#include "pictures/formats/psd/PSDGraphic.h"
#include "pictures/formats/rla/RLAGraphic.h"
#include "pictures/formats/sgi/SGIGraphic.h"
#include "pictures/formats/targa/TargaGraphic.h"
#include "pictures/formats/tiff/TIFFGraphic.h"
#include "pictures/icon/Icon.h"
#include "pictures/metafile/Metafile.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

// Stand-ins registered by the tests and removed again.
class TProbeGraphic : public TBitmap {
    // Gives TProbeGraphic the Class object that the tests register under extensions and remove
    // again; no built-in row uses it, so anything the tests add can be told apart from the
    // built-in rows.
    QUARNEL_GRAPHIC_CLASS
};
// Derives from TProbeGraphic so the removal test can check that removing a class also takes the
// rows of its subclasses.
class TProbeSubGraphic : public TProbeGraphic {
    QUARNEL_GRAPHIC_CLASS
};
// The second argument is the parent class: TProbeSubGraphic leads up to TProbeGraphic, and
// TProbeGraphic leads up to TBitmap, whose own rows must survive removing the probe.
QUARNEL_DEFINE_GRAPHIC_CLASS(TProbeGraphic, &TBitmap::Class);
QUARNEL_DEFINE_GRAPHIC_CLASS(TProbeSubGraphic, &TProbeGraphic::Class);

// One row as the list should hold it: the extension in lower case without its dot, the
// description, and the class that reads such files.
struct ExpectedRow {
    const char* Extension;
    const char* Description;
    const TGraphicClass* GraphicClass;
};

// Listed in the order the list holds them at start-up, one row per extension, so a class appears
// several times (TTargaGraphic five times). The first test compares by position, so adding a
// built-in format means adding its row here at the same place and raising the count of 34 in that
// test's name.
const ExpectedRow kRows[] = {
    {"wmf", "Metafiles", &TMetafile::Class},
    {"emf", "Enhanced Metafiles", &TMetafile::Class},
    {"ico", "Icons", &TIcon::Class},
    {"bmp", "Bitmaps", &TBitmap::Class},
    {"jpeg", "JPEG Image File", &TJPEGImage::Class},
    {"jpg", "JPEG Image File", &TJPEGImage::Class},
    {"win", "Truevision images", &TTargaGraphic::Class},
    {"vst", "Truevision images", &TTargaGraphic::Class},
    {"vda", "Truevision images", &TTargaGraphic::Class},
    {"tiff", "TIFF images", &TTIFFGraphic::Class},
    {"tif", "TIFF images", &TTIFFGraphic::Class},
    {"tga", "Truevision images", &TTargaGraphic::Class},
    {"sgi", "SGI true color images", &TSGIGraphic::Class},
    {"scr", "Word 5.x screen capture images", &TPCXGraphic::Class},
    {"rpf", "SGI Wavefront images", &TRLAGraphic::Class},
    {"rle", "Windows bitmap", &TBitmap::Class},
    {"rla", "SGI Wavefront images", &TRLAGraphic::Class},
    {"rgba", "SGI true color images", &TSGIGraphic::Class},
    {"rgb", "SGI true color images", &TSGIGraphic::Class},
    {"psd", "Photoshop images", &TPSDGraphic::Class},
    {"ppm", "Portable pixel map images", &TPPMGraphic::Class},
    {"pgm", "Portable grayscale images", &TPPMGraphic::Class},
    {"pbm", "Portable b&w images", &TPPMGraphic::Class},
    {"pic", "Autodesk images", &TAutodeskGraphic::Class},
    {"pcx", "ZSoft PCX images", &TPCXGraphic::Class},
    {"pdd", "Photoshop images", &TPSDGraphic::Class},
    {"pcd", "Kodak Photo-CD images", &TPCDGraphic::Class},
    {"pcc", "ZSoft PCC images", &TPCXGraphic::Class},
    {"icb", "Truevision images", &TTargaGraphic::Class},
    {"gif", "CompuServe images", &TGIFGraphic::Class},
    {"dib", "Windows bitmap", &TBitmap::Class},
    {"cut", "Dr. Halo images", &TCUTGraphic::Class},
    {"cel", "Autodesk images", &TAutodeskGraphic::Class},
    {"bw", "SGI black/white images", &TSGIGraphic::Class},
};

// The list is one shared instance for the whole process, so every test must leave it with exactly
// the built-in rows, or the tests that follow would see extra rows.
class FileFormatsTest : public testing::Test {
protected:
    // One call clears whatever a test added, even after a failed assertion, because removing
    // TProbeGraphic also removes TProbeSubGraphic rows. It also runs after tests that added
    // nothing.
    void TearDown() override { list.Remove(TProbeGraphic::Class); }

    // A reference to the shared list, not a copy, so Add and Remove act on the registry that
    // FindExt searches.
    TFileFormatsList& list = TFileFormatsList::Instance();
};

TEST_F(FileFormatsTest, HoldsTheThirtyFourRowsInRegistrationOrder) {
    const auto& rows = list.Rows();
    // ASSERT stops the test on a size mismatch, so the loop below never indexes past the end of
    // either table.
    ASSERT_EQ(rows.size(), std::size(kRows));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(kRows[i].Extension);
        EXPECT_EQ(rows[i].Extension, kRows[i].Extension);
        EXPECT_EQ(rows[i].Description, kRows[i].Description);
        // On a mismatch, prints the name of the class that was actually found.
        EXPECT_EQ(rows[i].GraphicClass, kRows[i].GraphicClass) << rows[i].GraphicClass->Name;
    }
}

// Tries three spellings per extension: as registered, all upper case, and upper case with the
// first letter lower again. For "jpeg" these are "jpeg", "JPEG" and "jPEG".
TEST_F(FileFormatsTest, FindsEveryExtensionInAnyLetterCase) {
    for (const ExpectedRow& row : kRows) {
        std::string upper = row.Extension;
        for (char& c : upper) {
            // Casts to unsigned char first, because std::toupper is undefined for negative char
            // values.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        std::string mixed = upper;
        mixed[0] = row.Extension[0];
        for (const std::string& extension : {std::string(row.Extension), upper, mixed}) {
            SCOPED_TRACE(extension);
            EXPECT_EQ(list.FindExt(extension), row.GraphicClass);
        }
    }
}

// Only a whole, exact extension matches. FindExt does not match a prefix ("jp", "b"), a longer
// word ("jpgg"), a leading dot (".jpg") or trailing text ("bmp ", "tif."), and the empty string
// finds nothing.
TEST_F(FileFormatsTest, FindsNothingForUnregisteredOrPartialExtensions) {
    for (const char* extension : {"png", "", "jp", "jpgg", ".jpg", "bmp ", "tif.", "b"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(list.FindExt(extension), nullptr);
    }
}

// Add appends at the end, and FindExt returns the newest matching row, so the probe hides the
// built-in bmp row until it is removed.
TEST_F(FileFormatsTest, NewestRowWinsAndRemovingItsClassRestoresTheOlder) {
    list.Add("BMP", "Probe pictures", TProbeGraphic::Class);
    EXPECT_EQ(list.Rows().back().Extension, "bmp"); // stored folded
    EXPECT_EQ(list.FindExt("Bmp"), &TProbeGraphic::Class);

    // Removing the probe brings back the older bmp row, and the count returns to the 34 built-in
    // rows.
    list.Remove(TProbeGraphic::Class);
    EXPECT_EQ(list.FindExt("bmp"), &TBitmap::Class);
    EXPECT_EQ(list.Rows().size(), std::size(kRows));
}

TEST_F(FileFormatsTest, RemovingAClassRemovesItsSubclassesButNotItsParent) {
    list.Add("prb", "Probe pictures", TProbeGraphic::Class);
    list.Add("sub", "Probe subclass pictures", TProbeSubGraphic::Class);
    list.Add("sub2", "Probe subclass pictures", TProbeSubGraphic::Class);

    // Removing a subclass drops every row of that class, here both "sub" and "sub2", but leaves
    // its parent's "prb" row.
    list.Remove(TProbeSubGraphic::Class);
    EXPECT_EQ(list.FindExt("sub"), nullptr);
    EXPECT_EQ(list.FindExt("sub2"), nullptr);
    EXPECT_EQ(list.FindExt("prb"), &TProbeGraphic::Class);

    list.Add("sub", "Probe subclass pictures", TProbeSubGraphic::Class);
    // Removing the parent also removes the re-added subclass row. Climbing up from the probe must
    // stop before TBitmap, so "bmp" still finds TBitmap.
    list.Remove(TProbeGraphic::Class);
    EXPECT_EQ(list.FindExt("sub"), nullptr);
    EXPECT_EQ(list.FindExt("prb"), nullptr);
    EXPECT_EQ(list.Rows().size(), std::size(kRows));
    EXPECT_EQ(list.FindExt("bmp"), &TBitmap::Class);
}

} // namespace
} // namespace quarnel
