// SPDX-License-Identifier: MIT
// Playing placeable Windows metafiles: the bounding box onto the target, objects, shapes, text,
// bitmaps and damaged records.
#include "tests/pictures/metafile/MetafileTestTools.h"
#include "tests/support/BmpWriter.h"

namespace quarnel::wmf {
namespace {

using namespace test;
using Kind = CanvasCall::Kind;

// Function numbers of the records these tests build, passed as the type to Record and written by
// WriteWmf. Records used only once, such as the background colour, the DIB block transfer and the
// palette ones, appear as bare numbers where they are used, with a comment or a case name beside
// them.
enum : std::uint32_t {
    SETBKMODE = 0x0102,
    SETMAPMODE = 0x0103,
    SETPOLYFILLMODE = 0x0106,
    SELECTOBJECT = 0x012D,
    SETTEXTALIGN = 0x012E,
    DELETEOBJECT = 0x01F0,
    SETTEXTCOLOR = 0x0209,
    SETWINDOWORG = 0x020B,
    SETWINDOWEXT = 0x020C,
    OFFSETWINDOWORG = 0x020F,
    SCALEWINDOWEXT = 0x0410,
    EXCLUDECLIPRECT = 0x0415,
    INTERSECTCLIPRECT = 0x0416,
    SELECTCLIPREGION = 0x012C,
    PATBLT = 0x061D,
    DIBCREATEPATTERNBRUSH = 0x0142,
    SETVIEWPORTORG = 0x020D,
    LINETO = 0x0213,
    MOVETO = 0x0214,
    CREATEPENINDIRECT = 0x02FA,
    CREATEFONTINDIRECT = 0x02FB,
    CREATEBRUSHINDIRECT = 0x02FC,
    POLYGON = 0x0324,
    POLYLINE = 0x0325,
    ELLIPSE = 0x0418,
    RECTANGLE = 0x041B,
    TEXTOUT = 0x0521,
    POLYPOLYGON = 0x0538,
    ROUNDRECT = 0x061C,
    CREATEREGION = 0x06FF,
    SETPIXEL = 0x041F,
    BITBLT = 0x0922,
    SETDIBTODEV = 0x0D33,
    INVERTREGION = 0x012A,
    FRAMEREGION = 0x0429,
    ARC = 0x0817,
    PIE = 0x081A,
    EXTTEXTOUT = 0x0A32,
    DIBSTRETCHBLT = 0x0B41,
    STRETCHDIB = 0x0F43,
};

// Most records store y before x.
MetafileRecord Point(std::uint32_t type, int x, int y) {
    // Point(MOVETO, 300, 200) therefore writes 200 and then 300, which playback must read back as
    // x 300 and y 200.
    return Record(type, RecordParams().I16(y).I16(x));
}
// The arguments go in reading order but the words go out reversed: Box(RECTANGLE, 0, 0, 500, 250)
// writes 250, 500, 0, 0.
MetafileRecord Box(std::uint32_t type, int left, int top, int right, int bottom) {
    return Record(type, RecordParams().I16(bottom).I16(right).I16(top).I16(left));
}
// A point count leads, then the coordinates in the order given. Unlike Point, each pair here goes
// x first, so {0, 0, 500, 0, 500, 250} writes a count of 3 and then three x, y pairs.
MetafileRecord Poly(std::uint32_t type, const std::vector<int>& xy) {
    RecordParams params;
    // The count is half the number of values, so callers pass whole x, y pairs.
    params.U16(static_cast<std::uint32_t>(xy.size() / 2));
    for (const int v : xy) {
        params.I16(v);
    }
    return Record(type, params);
}
// The words are style, width, a zero word after the width, and then the colour as Color writes it.
// Pen(1, 0, 0, 255, 0) in the slot test gives a dashed green pen of width 0.
MetafileRecord Pen(std::uint32_t style, int width, std::uint8_t red, std::uint8_t green,
                   std::uint8_t blue) {
    return Record(CREATEPENINDIRECT,
                  RecordParams().U16(style).I16(width).I16(0).Color(red, green, blue));
}
// Height and width come first, then two zero words, a weight of 400 and eight zero bytes, then the
// face name ending in a zero byte. In the tests below a height of -100 plays as 100 units, that is
// 9.6 pixels.
MetafileRecord Font(int height, const std::string& face, int width = 0) {
    RecordParams params;
    params.I16(height).I16(width).I16(0).I16(0).I16(400).Zeros(8);
    params.Bytes(std::vector<std::uint8_t>(face.begin(), face.end())).Zeros(1);
    return Record(CREATEFONTINDIRECT, params);
}

// The default bounding box (0, 0, 1000, 500) at 1000 units per inch: 96 x 48 pixels.
RecordingCanvas PlayWmf(const std::vector<MetafileRecord>& records, TRect target = {0, 0, 96, 48}) {
    // Only the records are set. The bounding box, the units per inch and the handle count keep the
    // layout's defaults, which the pixel sizes in these tests rely on.
    WmfLayout layout;
    layout.Records = records;
    return Play(WriteWmf(layout), target);
}

// Shorthand for the recorded line calls, in the order they were drawn.
std::vector<CanvasCall> Lines(const RecordingCanvas& canvas) {
    return canvas.Lines();
}

// Each case gives the records that set up the window, a logical point, the target and the pixel
// where the point must land. With the bounding box alone, x 1000 times 96 / 1000 gives 96. With
// the larger target, which is 200 x 100 at (10, 20), 500 of 1000 units is half its width, 100, and
// adding 10 gives 110; likewise 250 of 500 gives 50, plus 20 is 70.
TEST(WmfPlaybackTest, TheBoundingBoxOrTheFilesWindowFillsTheTarget) {
    // More traces. A window extent of 2000 x 1000 puts 1000 at half the width, 48. Origin (100,
    // 50) moved by (-100, 200) becomes (0, 250), so that point maps to (0, 0). The scale words 2,
    // 1, 2, 1 halve the extent to 500 x 250, so 1000 reaches 192. Zero divisors leave the extent
    // as it was. A window of height -500 from y 500 puts y 0 on the bottom edge, 48.
    const struct {
        const char* What;
        std::vector<MetafileRecord> Setup;
        TPointF Logical;
        TRect Target;
        TPointF Expected;
    } cases[] = {
        {"bounding box", {}, {1000, 500}, {0, 0, 96, 48}, {96, 48}},
        {"bounding box, larger target", {}, {500, 250}, {10, 20, 210, 120}, {110, 70}},
        {"window extent", {Point(SETWINDOWEXT, 2000, 1000)}, {1000, 500}, {0, 0, 96, 48}, {48, 24}},
        {"window origin", {Point(SETWINDOWORG, 100, 50)}, {1100, 550}, {0, 0, 96, 48}, {96, 48}},
        {"window origin moved",
         {Point(SETWINDOWORG, 100, 50), Point(OFFSETWINDOWORG, -100, 200)},
         {0, 250},
         {0, 0, 96, 48},
         {0, 0}},
        {"window extent scaled",
         {Record(SCALEWINDOWEXT, RecordParams().I16(2).I16(1).I16(2).I16(1))},
         {1000, 500},
         {0, 0, 96, 48},
         {192, 96}},
        {"window extent scaled by nothing",
         {Record(SCALEWINDOWEXT, RecordParams().I16(0).I16(2).I16(0).I16(2))},
         {1000, 500},
         {0, 0, 96, 48},
         {96, 48}},
        {"flipped window",
         {Point(SETWINDOWORG, 0, 500), Point(SETWINDOWEXT, 1000, -500)},
         {0, 0},
         {0, 0, 96, 48},
         {0, 48}},
        // The placement belongs to the caller: map mode and viewport records change nothing.
        {"map mode and viewport",
         {Record(SETMAPMODE, RecordParams().U16(1)), Point(SETVIEWPORTORG, 30, 30)},
         {1000, 500},
         {0, 0, 96, 48},
         {96, 48}},
    };
    // Each case plays on its own, and SCOPED_TRACE names the case in any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<MetafileRecord> records = c.Setup;
        // Point takes whole numbers, and every case's logical point is whole.
        const int x = static_cast<int>(c.Logical.X);
        const int y = static_cast<int>(c.Logical.Y);
        // A MOVETO and a LINETO to the same point give one zero-length line whose first point
        // shows where the logical point was mapped. MOVETO draws nothing itself, so exactly one
        // line is expected.
        records.push_back(Point(MOVETO, x, y));
        records.push_back(Point(LINETO, x, y));
        const auto lines = Lines(PlayWmf(records, c.Target));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(Near(lines[0].Points[0][0], c.Expected));
    }
}

// As the trailing comments number them, deleting slot 0 frees it, so the font goes there and the
// next pen goes to slot 3 rather than to a new slot 0. Selecting slot 40 names an empty slot and
// leaves every selection as it was. Selecting the region in slot 2 does not displace the pen or
// the brush.
TEST(WmfPlaybackTest, ObjectsTakeTheLowestFreeSlot) {
    const auto canvas = PlayWmf({
        Pen(0, 50, 255, 0, 0),                                                      // slot 0
        Record(CREATEBRUSHINDIRECT, RecordParams().U16(0).Color(0, 0, 255).U16(0)), // slot 1
        Record(CREATEREGION, RecordParams().Zeros(20)),                             // slot 2
        Record(DELETEOBJECT, RecordParams().U16(0)),
        Font(-100, "Courier New"), // slot 0 again
        Pen(1, 0, 0, 255, 0),      // slot 3
        Record(SELECTOBJECT, RecordParams().U16(0)),
        Record(SELECTOBJECT, RecordParams().U16(1)),
        Record(SELECTOBJECT, RecordParams().U16(2)),
        Record(SELECTOBJECT, RecordParams().U16(3)),
        Record(SELECTOBJECT, RecordParams().U16(40)),
        Box(RECTANGLE, 0, 0, 500, 250),
        Record(TEXTOUT, RecordParams().U16(2).Bytes({'h', 'i'}).I16(250).I16(500)),
    });
    // Only the rectangle fills; the text call is counted separately below.
    const auto polygons = canvas.Fills();
    ASSERT_EQ(polygons.size(), 1u);
    // Green and dashed: this is the pen from slot 3. It was selected after the font, brush and
    // region, and the select of the empty slot 40 did not replace it.
    EXPECT_EQ(polygons[0].Pen.Color, (TColor{0, 255, 0}));
    // Style 1 gives the dash pattern 18, 6, and width 0 plays as a pen one pixel wide.
    EXPECT_EQ(polygons[0].Pen.Dashes, (std::vector<double>{18, 6}));
    EXPECT_EQ(polygons[0].Pen.Width, 1);
    EXPECT_EQ(polygons[0].Brush.Color, (TColor{0, 0, 255}));
    // The rectangle 0, 0, 500, 250 at 0.096 pixels a unit: 500 gives 48 and 250 gives 24, with the
    // corners listed clockwise from the top left.
    const std::vector<TPointF> corners{{0, 0}, {48, 0}, {48, 24}, {0, 24}};
    ASSERT_EQ(polygons[0].Points[0].size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(polygons[0].Points[0][i], corners[i]));
    }
    const auto texts = canvas.CallsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Font.Face, "Courier New");
    EXPECT_NEAR(texts[0].Font.Height, 9.6, 1e-9); // 100 units at 0.096 pixels each
    // The words after TEXTOUT's string are y 250 and x 500, which give 24 and 48.
    EXPECT_TRUE(Near(texts[0].Origin, {48, 24}));
}

// Handles = 1 makes the object table one slot long. The red pen takes slot 0, and the green pen
// finds no free slot, so selecting slot 1 changes nothing and the line from the current position
// to (10, 10) stays red.
TEST(WmfPlaybackTest, ObjectsBeyondTheTableAreNotMade) {
    WmfLayout layout;
    layout.Handles = 1;
    layout.Records = {Pen(0, 1, 255, 0, 0), Pen(0, 1, 0, 255, 0),
                      Record(SELECTOBJECT, RecordParams().U16(0)),
                      Record(SELECTOBJECT, RecordParams().U16(1)), Point(LINETO, 10, 10)};
    const auto lines = Lines(Play(WriteWmf(layout), {0, 0, 96, 48}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Pen.Color, (TColor{255, 0, 0}));
}

// The fill mode 2 set first is checked as winding on the polygon. The lines are the polyline and
// the arc; the fills are the polygon, poly polygon, ellipse, round rectangle and pie, in that
// order, and the indexes below rely on that order.
TEST(WmfPlaybackTest, DrawsEveryShape) {
    const auto canvas = PlayWmf({
        Record(SETPOLYFILLMODE, RecordParams().U16(2)),
        Poly(POLYLINE, {0, 0, 500, 0, 500, 250}),
        Poly(POLYGON, {0, 0, 500, 0, 500, 250}),
        Record(POLYPOLYGON, RecordParams()
                                .U16(2)
                                .U16(3)
                                .U16(4)
                                .I16(0)
                                .I16(0)
                                .I16(10)
                                .I16(0)
                                .I16(10)
                                .I16(10)
                                .I16(20)
                                .I16(20)
                                .I16(30)
                                .I16(20)
                                .I16(30)
                                .I16(30)
                                .I16(20)
                                .I16(30)),
        Box(ELLIPSE, 0, 0, 1000, 500),
        Record(ROUNDRECT, RecordParams().I16(100).I16(100).I16(500).I16(1000).I16(0).I16(0)),
        // From the right end of the ellipse to its top.
        Record(
            ARC,
            RecordParams().I16(-100).I16(500).I16(250).I16(2000).I16(500).I16(1000).I16(0).I16(0)),
        Record(
            PIE,
            RecordParams().I16(-100).I16(500).I16(250).I16(2000).I16(500).I16(1000).I16(0).I16(0)),
    });
    const auto lines = Lines(canvas);
    const auto polygons = canvas.Fills();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(polygons.size(), 5u);
    // The polyline's third point, (500, 250), lands at (48, 24).
    EXPECT_TRUE(Near(lines[0].Points[0][2], {48, 24}));
    EXPECT_TRUE(polygons[0].Path.Winding);
    // The poly polygon of 3 and 4 points stays one fill with two figures.
    EXPECT_EQ(polygons[1].Points.size(), 2u);
    EXPECT_EQ(polygons[1].Points[1].size(), 4u);
    for (const TPointF& p : polygons[2].Points[0]) { // the ellipse fills the target
        EXPECT_NEAR((p.X - 48) * (p.X - 48) / (48 * 48) + (p.Y - 24) * (p.Y - 24) / (24 * 24), 1,
                    1e-3);
    }
    // Read backwards, the arc's words give the box 0, 0, 1000, 500, the start point (2000, 250)
    // and the end point (500, -100). The ray toward the start point meets the ellipse at (96, 24),
    // and the ray toward the end point meets it at (48, 0).
    EXPECT_TRUE(Near(lines[1].Points[0].front(), {96, 24}, 1e-9));
    EXPECT_TRUE(Near(lines[1].Points[0].back(), {48, 0}, 1e-9));
    // The pie takes the same words and closes through the centre, so its last point is the middle
    // of the target.
    EXPECT_TRUE(Near(polygons[4].Points[0].back(), {48, 24}));
}

TEST(WmfPlaybackTest, TextIsDecodedFromWindowsLatin) {
    const auto canvas = PlayWmf({
        Record(SETTEXTCOLOR, RecordParams().Color(9, 8, 7)),
        Record(SETBKMODE, RecordParams().U16(1)),
        Record(TEXTOUT,
               RecordParams().U16(5).Bytes({'C', 'a', 'f', 0xE9, 0x80}).Zeros(1).I16(100).I16(200)),
        Record(SETTEXTALIGN, RecordParams().U16(1)), // from the current position
        Point(MOVETO, 300, 200),
        Record(EXTTEXTOUT, RecordParams().I16(0).I16(0).U16(2).U16(4).Zeros(8).Bytes({0x93, 0x94})),
    });
    const auto texts = canvas.CallsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    // The bytes 0xE9 and 0x80 come out as é and €. Five bytes are an odd count, so a zero byte
    // pads them before the y 100 and x 200 that give the origin (19.2, 9.6).
    EXPECT_EQ(texts[0].Text, "Caf\u00e9\u20ac");
    EXPECT_TRUE(Near(texts[0].Origin, {19.2, 9.6}));
    EXPECT_EQ(texts[0].TextColor, (TColor{9, 8, 7}));
    // Background mode 1, set before the text, turns off the opaque background.
    EXPECT_FALSE(texts[0].OpaqueBackground);
    // The bytes 0x93 and 0x94 come out as curly quotes. The flags word 4 makes that record carry a
    // rectangle, the eight zero bytes, before its text.
    EXPECT_EQ(texts[1].Text, "\u201c\u201d");
    // With alignment 1 the record's own 0, 0 is not used. The text starts at the current position
    // set by MOVETO 300, 200, which gives 300 × 0.096 = 28.8 and 200 × 0.096 = 19.2.
    EXPECT_TRUE(Near(texts[1].Origin, {28.8, 19.2}));
}

TEST(WmfPlaybackTest, OpaqueTextFillsItsRectangleWithTheBackground) {
    const auto canvas = PlayWmf({
        Record(0x0201, RecordParams().Color(200, 100, 50)), // background colour
        Record(EXTTEXTOUT,
               RecordParams().I16(0).I16(0).U16(1).U16(2).I16(0).I16(0).I16(500).I16(250).Bytes(
                   {'x'})),
    });
    // The background fill comes before the text, so the text lies on top of it; Drawing drops the
    // save and restore calls around them.
    const auto drawing = Drawing(canvas);
    ASSERT_EQ(drawing.size(), 2u);
    const CanvasCall& fill = drawing[0];
    ASSERT_EQ(fill.What, Kind::Path);
    EXPECT_EQ(fill.Brush.Color, (TColor{200, 100, 50}));
    EXPECT_TRUE(fill.Pen.Null);
    // The rectangle words after the flags, 0, 0, 500, 250, end at (48, 24).
    EXPECT_TRUE(Near(fill.Points[0][2], {48, 24}));
    EXPECT_EQ(drawing[1].Text, "x");
}

// WriteBmp24 writes a whole file. Skipping its 14-byte file header leaves the packed form the
// bitmap records hold: the info header followed by the pixels. The two pixels have red 0 and 200.
std::vector<std::uint8_t> PackedDib() {
    const auto file = WriteBmp24(2, 1, [](int x, int) {
        return TColor{static_cast<std::uint8_t>(x * 200), 0, 0};
    });
    return {file.begin() + 14, file.end()};
}

TEST(WmfPlaybackTest, DrawsStretchedBitmaps) {
    const auto canvas = PlayWmf({
        Record(STRETCHDIB, RecordParams()
                               .U32(0xCC0020)
                               .U16(0)
                               .I16(1)
                               .I16(2)
                               .I16(0)
                               .I16(0)
                               .I16(250)
                               .I16(500)
                               .I16(0)
                               .I16(0)
                               .Bytes(PackedDib())),
        Record(DIBSTRETCHBLT, RecordParams()
                                  .U32(0xCC0020)
                                  .I16(1)
                                  .I16(2)
                                  .I16(0)
                                  .I16(0)
                                  .I16(250)
                                  .I16(500)
                                  .I16(250)
                                  .I16(500)
                                  .Bytes(PackedDib())),
        // Without a bitmap: source size and place, reserved, then the destination.
        Record(DIBSTRETCHBLT, RecordParams()
                                  .U32(0xF00021)
                                  .I16(1)
                                  .I16(2)
                                  .I16(0)
                                  .I16(0)
                                  .I16(0)
                                  .I16(250)
                                  .I16(500)
                                  .I16(125)
                                  .I16(250)),
    });
    const auto drawn = canvas.CallsOf(Kind::DrawBitmap);
    ASSERT_EQ(drawn.size(), 2u);
    // STRETCHDIB's words after the raster operation and the usage are source height 1, width 2,
    // source y and x 0, then destination height 250, width 500, y and x 0. That gives 0 to 48
    // across and 0 to 24 down. DIBSTRETCHBLT has no usage word and places its block at y 250, x
    // 500, so it covers 48 to 96 across and 24 to 48 down.
    EXPECT_EQ(Placed(drawn[0]), (TRect{0, 0, 48, 24}));
    EXPECT_EQ(Placed(drawn[1]), (TRect{48, 24, 96, 48}));
    // Without a bitmap the block is painted with the brush.
    const auto fills = canvas.Fills();
    ASSERT_EQ(fills.size(), 1u);
    // The block without a bitmap is 500 x 250 units at (250, 125), so it runs from (24, 12) to
    // (72, 36).
    EXPECT_TRUE(Near(fills[0].Points[0][0], {24, 12}));
    EXPECT_TRUE(Near(fills[0].Points[0][2], {72, 36}));
    EXPECT_EQ(drawn[0].Bitmap->Width(), 2);
    // Pixels are stored blue, green, red, so byte 5 is the red of the second pixel, 200.
    EXPECT_EQ(drawn[0].Bitmap->ScanLine(0)[5], 200);
}

TEST(WmfPlaybackTest, BitmapsDrawTheirSourceRectangleOnly) {
    // Green levels tell the rows of a 3 x 3 bottom-up bitmap apart, blue ones the columns.
    const auto file = WriteBmp24(3, 3, [](int x, int y) {
        return TColor{0, static_cast<std::uint8_t>(100 + y), static_cast<std::uint8_t>(10 + x)};
    });
    const std::vector<std::uint8_t> dib(file.begin() + 14, file.end());
    const struct {
        const char* What;
        MetafileRecord Drawing;
        // The column and then the row of the source cell that the single drawn pixel came from,
        // counted as WriteBmp24's callback counts x and y.
        std::pair<int, int> FirstCell;
    } cases[] = {
        // Stretch-DIB source rows count from the bottom of a bottom-up bitmap.
        {"stretch DIB",
         Record(STRETCHDIB, RecordParams()
                                .U32(0xCC0020)
                                .U16(0)
                                .I16(1)
                                .I16(1)
                                .I16(0)
                                .I16(2)
                                .I16(10)
                                .I16(10)
                                .I16(0)
                                .I16(0)
                                .Bytes(dib)),
         {2, 2}},
        {"DIB stretch block transfer",
         Record(DIBSTRETCHBLT, RecordParams()
                                   .U32(0xCC0020)
                                   .I16(1)
                                   .I16(1)
                                   .I16(0)
                                   .I16(2)
                                   .I16(10)
                                   .I16(10)
                                   .I16(0)
                                   .I16(0)
                                   .Bytes(dib)),
         {2, 0}},
        {"DIB block transfer",
         Record(0x0940,
                RecordParams().U32(0xCC0020).I16(1).I16(1).I16(1).I16(1).I16(0).I16(0).Bytes(dib)),
         {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // A window of 10 x 5 units, so that a 1 x 1 block covers whole pixels.
        const auto drawn =
            PlayWmf({Point(SETWINDOWEXT, 10, 5), c.Drawing}).CallsOf(Kind::DrawBitmap);
        ASSERT_EQ(drawn.size(), 1u);
        ASSERT_EQ(drawn[0].Bitmap->Width(), 1);
        ASSERT_EQ(drawn[0].Bitmap->Height(), 1);
        const std::uint8_t* pixel = drawn[0].Bitmap->ScanLine(0);
        // Blue minus 10 gives the column and green minus 100 the row. With source x 2 and y 0,
        // STRETCHDIB takes row 2, the bottom row in the callback's counting, while DIBSTRETCHBLT
        // takes row 0. The DIB block transfer reads its source at 1, 1.
        EXPECT_EQ(std::make_pair(pixel[0] - 10, pixel[1] - 100), c.FirstCell);
    }
}

// A region object of two scans: (0, 0)-(500, 250), and (500, 250)-(1000, 500).
MetafileRecord RegionObject() {
    RecordParams params;
    // The region header: words 0 and 6, a zero long, a zero word, 2 scans, a word of 4, and the
    // bounds 0, 0, 1000, 500.
    params.U16(0).U16(6).U32(0).U16(0).U16(2).U16(4).I16(0).I16(0).I16(1000).I16(500);
    // Each scan is its count of edge values, top, bottom, one left and right pair, then the count
    // again. This scan covers rows 0 to 250 and columns 0 to 500.
    params.U16(2).I16(0).I16(250).I16(0).I16(500).U16(2);
    params.U16(2).I16(250).I16(500).I16(500).I16(1000).U16(2);
    return Record(CREATEREGION, params);
}

TEST(WmfPlaybackTest, ClipRecordsChangeTheCanvasClip) {
    const struct {
        const char* What;
        std::vector<MetafileRecord> Records;
        Kind Drawn;
        TClipMode Mode;
        std::size_t Figures;
    } cases[] = {
        {"intersect",
         {Box(INTERSECTCLIPRECT, 0, 0, 500, 250)},
         Kind::Clip,
         TClipMode::Intersect,
         1},
        {"exclude", {Box(EXCLUDECLIPRECT, 0, 0, 500, 250)}, Kind::Clip, TClipMode::Difference, 1},
        {"region",
         {RegionObject(), Record(SELECTCLIPREGION, RecordParams().U16(0))},
         Kind::Clip,
         TClipMode::Replace,
         2},
        {"no region", {Record(SELECTCLIPREGION, RecordParams().U16(5))}, Kind::ResetClip, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto drawing = Drawing(PlayWmf(c.Records));
        ASSERT_EQ(drawing.size(), 1u);
        EXPECT_EQ(drawing[0].What, c.Drawn);
        // ResetClip carries no mode and no figures, so only clip calls are checked further.
        if (c.Drawn != Kind::Clip) {
            continue;
        }
        EXPECT_EQ(drawing[0].ClipMode, c.Mode);
        // The region gives one figure for each of its two scans; each clip rectangle gives one.
        ASSERT_EQ(drawing[0].Points.size(), c.Figures);
        EXPECT_TRUE(Near(drawing[0].Points[0][2], {48, 24})); // mapped like shapes
    }
}

TEST(WmfPlaybackTest, PatternBrushesAndPatternBlocksPaint) {
    const auto canvas = PlayWmf({
        Record(CREATEBRUSHINDIRECT, RecordParams().U16(0).Color(255, 0, 0).U16(0)),
        Record(SELECTOBJECT, RecordParams().U16(0)),
        Record(DIBCREATEPATTERNBRUSH, RecordParams().U16(5).U16(0).Bytes(PackedDib())),
        Record(SELECTOBJECT, RecordParams().U16(1)),
        Box(RECTANGLE, 0, 0, 500, 250),
        Record(PATBLT, RecordParams().U32(0xF00021).I16(250).I16(500).I16(250).I16(500)),
        Record(PATBLT, RecordParams().U32(0x42).I16(250).I16(500).I16(0).I16(0)),
    });
    const auto fills = canvas.Fills();
    ASSERT_EQ(fills.size(), 3u);
    // The rectangle uses the pattern brush from slot 1, not the red solid brush selected before
    // it. The pattern is the 2 x 1 packed bitmap.
    EXPECT_EQ(fills[0].Brush.BrushStyle, TBrush::Style::Pattern);
    ASSERT_TRUE(fills[0].Brush.Pattern);
    EXPECT_EQ(fills[0].Brush.Pattern->Width(), 2);
    EXPECT_EQ(fills[1].Brush.BrushStyle, TBrush::Style::Pattern);
    // The first PATBLT has height 250 and width 500 at y 250, x 500, so it covers 48 to 96 across
    // and 24 to 48 down, painted with the pattern and no outline.
    EXPECT_FALSE(fills[1].Stroke);
    EXPECT_TRUE(Near(fills[1].Points[0][0], {48, 24}));
    EXPECT_TRUE(Near(fills[1].Points[0][2], {96, 48}));
    // The raster operation 0x42 paints black whatever brush is selected, over the same size at (0,
    // 0).
    EXPECT_EQ(fills[2].Brush.Color, (TColor{0, 0, 0}));
}

// The records of the first Windows versions and the region ones: pixels, block transfers of
// device-dependent bitmaps, DIBs set to the device, inverted and framed regions.
TEST(WmfPlaybackTest, PixelsOldBlockTransfersAndRegionsDraw) {
    // The header words are a type of 0, width 3, height 2, two bytes a row, one plane and one bit
    // a pixel, followed by the two rows of bits.
    RecordParams bitmap16; // 3 x 2 pixels, one bit each, rows of two bytes
    bitmap16.U16(0).I16(3).I16(2).U16(2).U8(1).U8(1).Bytes({0x40, 0, 0xA0, 0});
    const auto canvas = PlayWmf({
        Record(SETPIXEL, RecordParams().Color(1, 2, 3).I16(250).I16(500)),
        Record(BITBLT, RecordParams().U32(0xCC0020).I16(0).I16(0).I16(2).I16(3).I16(0).I16(0).Bytes(
                           bitmap16.Data())),
        Record(
            SETDIBTODEV,
            RecordParams().U16(0).U16(1).U16(0).I16(0).I16(0).I16(1).I16(2).I16(250).I16(500).Bytes(
                PackedDib())),
        RegionObject(),
        Record(INVERTREGION, RecordParams().U16(0)),
        Record(CREATEBRUSHINDIRECT, RecordParams().U16(0).Color(0, 0, 255).U16(0)),
        Record(FRAMEREGION, RecordParams().U16(0).U16(1).I16(10).I16(10)),
    });
    const auto fills = canvas.Fills();
    ASSERT_EQ(fills.size(), 3u);
    // SETPIXEL at y 250, x 500 fills one device pixel, not one logical unit, from (48, 24) to (49,
    // 25).
    EXPECT_TRUE(Near(fills[0].Points[0][0], {48, 24})); // the pixel, one device pixel
    EXPECT_TRUE(Near(fills[0].Points[0][2], {49, 25}));
    EXPECT_EQ(fills[0].Brush.Color, (TColor{1, 2, 3}));
    EXPECT_EQ(fills[1].Mix, TMix::Xor); // the inverted region, in white
    EXPECT_EQ(fills[1].Brush.Color, (TColor{255, 255, 255}));
    EXPECT_EQ(fills[2].Brush.Color, (TColor{0, 0, 255})); // the frame: four strips a scan
    // FRAMEREGION names the region in slot 0 and the blue brush in slot 1, then a height and width
    // of 10 units. The region's two scans give the eight figures.
    EXPECT_EQ(fills[2].Points.size(), 8u);

    const auto drawn = canvas.CallsOf(Kind::DrawBitmap);
    ASSERT_EQ(drawn.size(), 2u);
    ASSERT_EQ(drawn[0].Bitmap->Width(), 3);
    // The copy is converted to 24 bits so that each pixel is three bytes, whatever format the
    // player produced.
    TBitmap pixels = *drawn[0].Bitmap;
    pixels.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(pixels.ScanLine(0)[0], 0);   // 0 bits black,
    EXPECT_EQ(pixels.ScanLine(0)[3], 255); // 1 bits white
    EXPECT_EQ(pixels.ScanLine(1)[0], 255); // from the top row down
    // SETDIBTODEV places the 2 x 1 bitmap at (500, 250) with a size of 2 by 1 units, which is
    // 0.192 by 0.096 pixels. Every corner therefore rounds to (48, 24).
    EXPECT_EQ(Placed(drawn[1]), (TRect{48, 24, 48, 24}));
}

// LibreOffice's own test file stretches a device-dependent bitmap of 32 bits a pixel.
TEST(WmfPlaybackTest, OldBlockTransfersTakeThirtyTwoBitBitmaps) {
    RecordParams bitmap16; // 2 x 1 pixels, blue, green, red and an unused byte each
    // The header gives 8 bytes a row and 32 bits a pixel for the two pixels.
    bitmap16.U16(0).I16(2).I16(1).U16(8).U8(1).U8(32).Bytes({10, 20, 30, 0, 40, 50, 60, 0});
    const auto drawn =
        PlayWmf(
            {Record(BITBLT,
                    RecordParams().U32(0xCC0020).I16(0).I16(0).I16(1).I16(2).I16(0).I16(0).Bytes(
                        bitmap16.Data()))})
            .CallsOf(Kind::DrawBitmap);
    ASSERT_EQ(drawn.size(), 1u);
    TBitmap pixels = *drawn[0].Bitmap;
    pixels.SetPixelFormat(TPixelFormat::pf24bit);
    // After conversion to 24 bits, the unused fourth byte of each pixel is gone and the colour
    // bytes keep their order.
    EXPECT_EQ(std::vector<int>(pixels.ScanLine(0), pixels.ScanLine(0) + 6),
              (std::vector<int>{10, 20, 30, 40, 50, 60}));
}

// Colours that name an entry of the selected palette (LibreOffice's palette test file).
TEST(WmfPlaybackTest, PaletteIndexColoursTakeTheSelectedPalettesEntries) {
    // The palette record holds two four-byte entries, and as the checks show, the first three
    // bytes of each are its colour. It takes slot 0, and the two pens then take slots 1 and 2.
    const auto lines = Lines(PlayWmf({
        Record(0x00F7, RecordParams().U16(0x300).U16(2).Bytes({255, 0, 0, 0, 255, 255, 0, 0})),
        Record(0x0234, RecordParams().U16(0)), // SelectPalette
        Record(CREATEPENINDIRECT, RecordParams().U16(0).I16(1).I16(0).U32(0x01000001)),
        Record(SELECTOBJECT, RecordParams().U16(1)), Point(LINETO, 10, 10),
        Record(CREATEPENINDIRECT, RecordParams().U16(0).I16(1).I16(0).U32(0x01000009)),
        Record(SELECTOBJECT, RecordParams().U16(2)),
        Point(LINETO, 20, 20), // no such entry: the low bytes as red, green and blue
    }));
    ASSERT_EQ(lines.size(), 2u);
    // The colour 0x01000001 has a high byte of 1 and a low byte of 1, naming palette entry 1,
    // which is (255, 255, 0).
    EXPECT_EQ(lines[0].Pen.Color, (TColor{255, 255, 0}));
    // The colour 0x01000009 names entry 9 of a palette that has only two entries.
    EXPECT_EQ(lines[1].Pen.Color, (TColor{9, 0, 0}));
}

// An icon drawn as Windows draws one: its mask anded in, then its colours flipped in (tango's
// diagrams); or ored in.
TEST(WmfPlaybackTest, BlockTransfersMixTheirBitsAsTheirRasterOperationSays) {
    RecordParams bitmap16; // 1 x 1 pixel, 32 bits
    bitmap16.U16(0).I16(1).I16(1).U16(4).U8(1).U8(32).Bytes({10, 20, 30, 0});
    // The four block transfers differ only in their raster operation; the 1 x 1 bitmap of 32 bits
    // is the same each time.
    auto blt = [&](std::uint32_t rop) {
        return Record(BITBLT,
                      RecordParams().U32(rop).I16(0).I16(0).I16(1).I16(1).I16(0).I16(0).Bytes(
                          bitmap16.Data()));
    };
    const auto drawn = PlayWmf({blt(0x008800C6), blt(0x00660046), blt(0x00EE0086), blt(0x00CC0020)})
                           .CallsOf(Kind::DrawBitmap);
    ASSERT_EQ(drawn.size(), 4u);
    // Each operation sets the Mix of its bitmap call, that is, how the bitmap's bits meet what is
    // already drawn.
    EXPECT_EQ(drawn[0].Mix, TMix::And);
    EXPECT_EQ(drawn[1].Mix, TMix::Xor);
    EXPECT_EQ(drawn[2].Mix, TMix::Or);
    EXPECT_EQ(drawn[3].Mix, TMix::Copy);
}

TEST(WmfPlaybackTest, TextKeepsItsAlignmentSpacingAndWidth) {
    // A font 200 units high and 100 wide is selected from slot 0, and the alignment 6 | 24 gives
    // centre across and baseline down.
    const auto texts =
        PlayWmf({Font(-200, "Arial", 100), Record(SELECTOBJECT, RecordParams().U16(0)),
                 Record(SETTEXTALIGN, RecordParams().U16(6 | 24)),
                 Record(EXTTEXTOUT, RecordParams()
                                        .I16(250)
                                        .I16(500)
                                        .U16(3)
                                        .U16(0)
                                        .Bytes({'a', 'b', 'c'})
                                        .Zeros(1)
                                        .I16(100)
                                        .I16(200)
                                        .I16(100))})
            .CallsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Align.Across, TTextAlign::Horizontal::Center);
    EXPECT_EQ(texts[0].Align.Down, TTextAlign::Vertical::Baseline);
    // The record's own y 250 and x 500 give the origin, because this alignment does not include
    // the bit 1 that switches to the current position.
    EXPECT_TRUE(Near(texts[0].Origin, {48, 24}));
    ASSERT_EQ(texts[0].Advances.size(), 3u);
    // The advances follow the padded string as 100, 200 and 100 units; the middle one is 200 ×
    // 0.096 = 19.2 pixels.
    EXPECT_NEAR(texts[0].Advances[1], 19.2, 1e-9);
    EXPECT_NEAR(texts[0].Font.Height, 19.2, 1e-9);
    // A height of 200 units and a width of 100 give 19.2 and 9.6 pixels.
    EXPECT_NEAR(texts[0].Font.Width, 9.6, 1e-9);
}

// A record whose size is sound is passed over whatever it holds; only a size that cannot be
// trusted ends the picture.
TEST(WmfPlaybackTest, DamagedRecordsAreSkippedAndUnsoundSizesEndThePicture) {
    auto cutDib = PackedDib();
    // Cutting to 30 bytes ends the packed bitmap inside its 40-byte info header.
    cutDib.resize(30);
    const struct {
        const char* What;
        MetafileRecord Odd;
        // How many of the two surrounding LINETO records still draw; 1 means playback stopped
        // after the first one.
        std::size_t Lines;
    } cases[] = {
        {"unknown function", Record(0x0999, RecordParams().U32(1)), 2},
        {"end of file", Record(0), 1},
        {"size zero", {LINETO, RecordParams().I16(1).I16(1), 0u}, 1},
        {"size below a record header", {LINETO, RecordParams().I16(1).I16(1), 2u}, 1},
        {"size past the end", {LINETO, RecordParams().I16(1).I16(1), 0x7FFFFFF0u}, 1},
        {"field past the record", Record(LINETO, RecordParams().I16(1)), 2},
        {"point count past the record", Record(POLYLINE, RecordParams().U16(60000).I16(1).I16(1)),
         2},
        {"polygon count past the record", Record(POLYPOLYGON, RecordParams().U16(60000).U16(1)), 2},
        {"text past the record", Record(TEXTOUT, RecordParams().U16(200).Bytes({'a', 'b'})), 2},
        {"bitmap cut short",
         Record(STRETCHDIB, RecordParams().U32(0xCC0020).U16(0).Zeros(16).Bytes(cutDib)), 2},
        {"bitmap that is not one",
         Record(STRETCHDIB, RecordParams().U32(0xCC0020).U16(0).Zeros(16).U32(7)), 2},
        {"huge object index", Record(SELECTOBJECT, RecordParams().U16(65535)), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // A case with a third member sets the record's size outright instead of the size that fits
        // its words. A size of 0, one below a header, or one far past the file's end each stops
        // playback. Whatever the case, the odd record between the lines must draw no text and no
        // bitmap.
        const auto canvas = PlayWmf({Point(LINETO, 10, 10), c.Odd, Point(LINETO, 20, 20)});
        EXPECT_EQ(Lines(canvas).size(), c.Lines);
        EXPECT_TRUE(canvas.CallsOf(Kind::TextOut).empty());
        EXPECT_TRUE(canvas.CallsOf(Kind::DrawBitmap).empty());
    }
}

} // namespace
} // namespace quarnel::wmf
