// SPDX-License-Identifier: MIT
// Which files are metafiles, and the sizes their headers give.
#include "imaging/Bitmap.h"
#include "imaging/Exceptions.h"
#include "pictures/metafile/MetafileHeader.h"
#include "tests/pictures/metafile/MetafileTestTools.h"
#include "tests/support/Refusal.h"

namespace quarnel {
namespace {

using namespace test;

TEST(MetafileLoadTest, EnhancedSizeIsTheFrameAtNinetySixPixelsPerInch) {
    const struct {
        std::int32_t Frame[4];
        int Width, Height;
    } cases[] = {
        {{0, 0, 2540, 2540}, 96, 96},
        {{0, 0, 5080, 1270}, 192, 48},
        {{100, 200, 2640, 1470}, 96, 48},
        {{0, 0, 1000, 10}, 38, 0}, // 37.8 and 0.38 pixels, rounded
        {{0, 0, 0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        EmfLayout layout;
        std::copy(std::begin(c.Frame), std::end(c.Frame), layout.Frame);
        const auto metafile = LoadMetafile(WriteEmf(layout));
        SCOPED_TRACE(c.Frame[2]);
        EXPECT_TRUE(metafile->Enhanced());
        EXPECT_EQ(metafile->Width(), c.Width);
        EXPECT_EQ(metafile->Height(), c.Height);
    }
}

TEST(MetafileLoadTest, PlaceableSizeIsTheBoundingBoxInUnitsPerInch) {
    const struct {
        std::int16_t Box[4];
        std::uint16_t UnitsPerInch;
        int Width, Height;
    } cases[] = {
        {{0, 0, 1000, 500}, 1000, 96, 48},
        {{-500, -250, 500, 250}, 1440, 67, 33},
        {{10, 10, 106, 58}, 96, 96, 48},
        {{100, 100, 0, 0}, 100, 96, 96}, // a box given backwards
    };
    for (const auto& c : cases) {
        WmfLayout layout;
        std::copy(std::begin(c.Box), std::end(c.Box), layout.BoundingBox);
        layout.UnitsPerInch = c.UnitsPerInch;
        const auto metafile = LoadMetafile(WriteWmf(layout));
        SCOPED_TRACE(c.UnitsPerInch);
        EXPECT_FALSE(metafile->Enhanced());
        EXPECT_EQ(metafile->Width(), c.Width);
        EXPECT_EQ(metafile->Height(), c.Height);
    }
}

std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t at,
                                  std::vector<std::uint8_t> with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

TEST(MetafileLoadTest, RefusesEverythingElse) {
    const auto emf = WriteEmf({});
    const auto wmf = WriteWmf({});
    EmfLayout badSignature;
    badSignature.Signature = 0x464D4521;
    WmfLayout badKey;
    badKey.Key = 0x9AC6CDD8;
    WmfLayout noUnits;
    noUnits.UnitsPerInch = 0;
    const struct {
        const char* What;
        std::vector<std::uint8_t> File;
    } cases[] = {
        {"empty", {}},
        {"three bytes", {1, 0, 0}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"bitmap", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"enhanced, wrong signature", WriteEmf(badSignature)},
        {"enhanced, header too small", Patched(emf, 4, {80, 0, 0, 0})},
        {"enhanced, header past the end", Patched(emf, 4, {0, 1, 0, 0})},
        {"enhanced, cut in the header", {emf.begin(), emf.begin() + 60}},
        {"placeable, wrong key", WriteWmf(badKey)},
        {"placeable, no units per inch", WriteWmf(noUnits)},
        {"placeable header only", {wmf.begin(), wmf.begin() + metafile::kPlaceableHeaderSize}},
        {"placeable, cut in the header", {wmf.begin(), wmf.begin() + 12}},
        // The Windows metafile header after the placeable one: its type, then its size.
        {"placeable, wrong metafile type", Patched(wmf, metafile::kPlaceableHeaderSize, {3, 0})},
        {"placeable, wrong header size", Patched(wmf, metafile::kPlaceableHeaderSize + 2, {10, 0})},
        {"Windows metafile alone, without a window",
         {wmf.begin() + metafile::kPlaceableHeaderSize, wmf.end()}},
        {"Windows metafile alone, wrong header size",
         Patched({wmf.begin() + metafile::kPlaceableHeaderSize, wmf.end()}, 2, {10, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_TRUE(
            Refused<EInvalidGraphic>([&] { LoadMetafile(c.File); }, "Metafile is not valid"));
    }
}

// Without a placeable header, the window that the records set up is the picture, at 96 units
// per inch, as LibreOffice draws such files.
TEST(MetafileLoadTest, AWindowsMetafileAloneIsTheWindowItsRecordsSetUp) {
    WmfLayout layout;
    layout.Placeable = false;
    layout.Records = {Record(0x0103, RecordParams().U16(8)),
                      Record(0x020B, RecordParams().I16(-50).I16(100)),
                      Record(0x020C, RecordParams().I16(150).I16(300)),
                      Record(0x0214, RecordParams().I16(-50).I16(100)),
                      Record(0x0213, RecordParams().I16(100).I16(400))};
    const auto metafile = LoadMetafile(WriteWmf(layout));
    EXPECT_EQ(metafile->Width(), 300);
    EXPECT_EQ(metafile->Height(), 150);
    RecordingCanvas canvas;
    metafile->Draw(canvas, {0, 0, 600, 300});
    const auto lines = canvas.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // From the window's origin (100, -50) to (400, 100), its far corner, on a target twice its
    // size.
    EXPECT_TRUE(Near(lines[0].Points[0].front(), {0, 0}));
    EXPECT_TRUE(Near(lines[0].Points[0].back(), {600, 300}));
}

// Without a window either, the box that the drawing records cover is the picture, as LibreOffice
// draws LibreOffice's own test files and libwmf's.
TEST(MetafileLoadTest, AWindowsMetafileWithoutAWindowIsTheBoxItsRecordsCover) {
    WmfLayout layout;
    layout.Placeable = false;
    layout.Records = {
        Record(0x041B, RecordParams().I16(128).I16(128).I16(16).I16(16)),          // Rectangle
        Record(0x0325, RecordParams().U16(2).I16(100).I16(100).I16(200).I16(200)), // Polyline
        Record(0x0F43, RecordParams() // StretchDIB without its bitmap: placed, never drawn
                           .U32(0x00CC0020)
                           .U16(0)
                           .Zeros(8)
                           .I16(10)     // height
                           .I16(300)    // width
                           .I16(50)     // y
                           .I16(-100)), // x
    };
    const auto metafile = LoadMetafile(WriteWmf(layout));
    EXPECT_EQ(metafile->Width(), 300);
    EXPECT_EQ(metafile->Height(), 184);
    RecordingCanvas canvas;
    metafile->Draw(canvas, {0, 0, 300, 184});
    const auto lines = canvas.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Near(lines[0].Points[0].front(), {200, 84}));
    EXPECT_TRUE(Near(lines[0].Points[0].back(), {300, 184}));
}

// Programs that write the checksum wrong write sound pictures otherwise.
TEST(MetafileLoadTest, APlaceableHeaderWithAWrongChecksumStillLoads) {
    WmfLayout layout;
    layout.Checksum = 0x1234;
    layout.Records = {Record(0x0213, RecordParams().I16(500).I16(1000))};
    const auto metafile = LoadMetafile(WriteWmf(layout));
    EXPECT_EQ(metafile->Width(), 96);
    RecordingCanvas canvas;
    metafile->Draw(canvas, {0, 0, 96, 48});
    EXPECT_EQ(canvas.Lines().size(), 1u);
}

// A writer that pads the placeable header to 24 bytes, as a C struct is aligned (embedded in an
// EMF+ picture of the libemf2svg corpus).
TEST(MetafileLoadTest, APlaceableHeaderPaddedToAlignmentStillLoads) {
    WmfLayout layout;
    layout.Records = {Record(0x0213, RecordParams().I16(500).I16(1000))};
    std::vector<std::uint8_t> file = WriteWmf(layout);
    file.insert(file.begin() + 22, {0, 0});
    const auto metafile = LoadMetafile(file);
    EXPECT_EQ(metafile->Width(), 96);
    RecordingCanvas canvas;
    metafile->Draw(canvas, {0, 0, 96, 48});
    EXPECT_EQ(canvas.Lines().size(), 1u);
}

TEST(MetafileLoadTest, AFailedLoadKeepsThePicture) {
    WmfLayout line;
    line.Records = {Record(0x0213, RecordParams().I16(500).I16(1000))};
    auto metafile = LoadMetafile(WriteWmf(line));
    EmfLayout badSignature;
    badSignature.Signature = 0;
    TMemoryStream bad(WriteEmf(badSignature));
    EXPECT_THROW(metafile->LoadFromStream(bad), EInvalidGraphic);
    EXPECT_FALSE(metafile->Enhanced());
    EXPECT_EQ(metafile->Width(), 96);
    RecordingCanvas canvas;
    metafile->Draw(canvas, {0, 0, 96, 48});
    EXPECT_EQ(canvas.Lines().size(), 1u);
}

TEST(MetafileLoadTest, AssignSharesThePictureAndTakesOnlyMetafiles) {
    WmfLayout layout;
    layout.Records = {Record(0x0213, RecordParams().I16(500).I16(1000))};
    const auto source = LoadMetafile(WriteWmf(layout));
    TMetafile copy;
    int changes = 0;
    copy.SetOnChange([&] { ++changes; });
    copy.Assign(*source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(copy.Width(), 96);
    RecordingCanvas canvas;
    copy.Draw(canvas, {0, 0, 96, 48});
    ASSERT_EQ(canvas.Lines().size(), 1u);
    EXPECT_THROW(copy.Assign(TBitmap()), EInvalidGraphic);
}

TEST(MetafileLoadTest, DrawsNothingWhenEmptyOrIntoAnEmptyRectangle) {
    RecordingCanvas canvas;
    TMetafile empty;
    empty.Draw(canvas, {0, 0, 50, 50});
    WmfLayout layout;
    layout.Records = {Record(0x0213, RecordParams().I16(500).I16(1000))};
    LoadMetafile(WriteWmf(layout))->Draw(canvas, {10, 10, 10, 50});
    EXPECT_TRUE(canvas.Calls().empty());
}

} // namespace
} // namespace quarnel
