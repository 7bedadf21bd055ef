// SPDX-License-Identifier: MIT
// Playing enhanced metafiles: mapping, objects, shapes, text, bitmaps and damaged records.
#include "tests/pictures/metafile/MetafileTestTools.h"
#include "tests/support/BmpWriter.h"

#include <functional>

namespace quarnel::emf {
namespace {

using namespace test;
using Kind = CanvasCall::Kind;

// Record type numbers the tests write by name; types used only once appear as bare numbers where
// they are used, their meaning given by the test around them.
enum : std::uint32_t {
    POLYBEZIER = 2,
    POLYGON = 3,
    POLYLINE = 4,
    POLYLINETO = 6,
    POLYPOLYLINE = 7,
    POLYPOLYGON = 8,
    SETWINDOWEXTEX = 9,
    SETWINDOWORGEX = 10,
    SETVIEWPORTEXTEX = 11,
    SETVIEWPORTORGEX = 12,
    EOF_RECORD = 14,
    SETMAPMODE = 17,
    SETBKMODE = 18,
    SETPOLYFILLMODE = 19,
    SETTEXTALIGN = 22,
    SETTEXTCOLOR = 24,
    SETBKCOLOR = 25,
    MOVETOEX = 27,
    SAVEDC = 33,
    RESTOREDC = 34,
    SETWORLDTRANSFORM = 35,
    MODIFYWORLDTRANSFORM = 36,
    SELECTOBJECT = 37,
    CREATEPEN = 38,
    CREATEBRUSHINDIRECT = 39,
    DELETEOBJECT = 40,
    ELLIPSE = 42,
    RECTANGLE = 43,
    ROUNDRECT = 44,
    ARC = 45,
    CHORD = 46,
    PIE = 47,
    LINETO = 54,
    ARCTO = 55,
    SETARCDIRECTION = 57,
    STRETCHDIBITS = 81,
    EXTCREATEFONTINDIRECTW = 82,
    EXTTEXTOUTA = 83,
    EXTTEXTOUTW = 84,
    POLYGON16 = 86,
    POLYLINE16 = 87,
    POLYPOLYGON16 = 91,
    EXTCREATEPEN = 95,
    SETROP2 = 20,
    EXCLUDECLIPRECT = 29,
    INTERSECTCLIPRECT = 30,
    SCALEWINDOWEXTEX = 32,
    BEGINPATH = 59,
    ENDPATH = 60,
    CLOSEFIGURE = 61,
    FILLPATH = 62,
    STROKEANDFILLPATH = 63,
    STROKEPATH = 64,
    SELECTCLIPPATH = 67,
    ABORTPATH = 68,
    EXTSELECTCLIPRGN = 75,
    BITBLT = 76,
    CREATEMONOBRUSH = 93,
    CREATEDIBPATTERNBRUSHPT = 94,
};
// With this bit set SELECTOBJECT names a stock object by the low bits instead of a handle made by
// the file; kStock | 8 is the null pen in NullPensDrawNoLines.
constexpr std::uint32_t kStock = 0x80000000;

// Two signed 32-bit parameters, used for points, extents and origins.
MetafileRecord Point(std::uint32_t type, int x, int y) {
    return Record(type, RecordParams().I32(x).I32(y));
}
// One unsigned parameter, used for modes, handles and colours given as numbers.
MetafileRecord Value(std::uint32_t type, std::uint32_t value) {
    return Record(type, RecordParams().U32(value));
}
// Many records start with a bounds rectangle; the tests leave it as zeros through Box(0, 0, 0, 0).
RecordParams Box(int left, int top, int right, int bottom) {
    return RecordParams().I32(left).I32(top).I32(right).I32(bottom);
}
MetafileRecord Pen(std::uint32_t handle, std::uint32_t style, int width, std::uint8_t red,
                   std::uint8_t green, std::uint8_t blue) {
    // Handle, style, width along x, a zero y width, then the colour.
    return Record(CREATEPEN,
                  RecordParams().U32(handle).U32(style).I32(width).I32(0).Color(red, green, blue));
}
MetafileRecord Brush(std::uint32_t handle, std::uint32_t style, std::uint8_t red,
                     std::uint8_t green, std::uint8_t blue, std::uint32_t hatch = 0) {
    // Handle, brush style, colour and hatch index; the hatch only matters for the hatched style 2
    // in these tests.
    return Record(CREATEBRUSHINDIRECT,
                  RecordParams().U32(handle).U32(style).Color(red, green, blue).U32(hatch));
}
// Zero bounds, the point count, then the coordinates, 16-bit when small is set; Poly(POLYLINE, {0,
// 0, 10, 10, 20, 0}) writes a count of 3 and six coordinates.
MetafileRecord Poly(std::uint32_t type, const std::vector<int>& xy, bool small = false) {
    RecordParams params = Box(0, 0, 0, 0);
    params.U32(static_cast<std::uint32_t>(xy.size() / 2));
    for (const int v : xy) {
        // The conditional only chooses which of the two writes happens.
        small ? params.I16(v) : params.I32(v);
    }
    return Record(type, params);
}
// The six matrix values go in order, {2, 0, 0, 2, 5, 5} scaling by 2 and moving by 5; only
// MODIFYWORLDTRANSFORM carries a mode word after them.
MetafileRecord XForm(std::uint32_t type, std::vector<float> values, std::uint32_t mode = 0) {
    RecordParams params;
    for (const float v : values) {
        params.F32(v);
    }
    if (type == MODIFYWORLDTRANSFORM) {
        params.U32(mode);
    }
    return Record(type, params);
}

// Each call writes a fresh file around the records, so cases share no state; the target is 96 by
// 96 pixels unless given.
RecordingCanvas PlayEmf(const std::vector<MetafileRecord>& records, TRect target = {0, 0, 96, 96},
                        EmfLayout layout = {}) {
    layout.Records = records;
    return Play(WriteEmf(layout), target);
}

std::vector<CanvasCall> Lines(const RecordingCanvas& canvas) {
    return canvas.Lines();
}

TEST(EmfPlaybackTest, MapsLogicalPointsThroughMapModeWindowAndViewport) {
    // A 192 by 96 target at (10, 20) doubles x only, so (50, 20) lands at (110, 40); anisotropic
    // 1000 by 500 onto 96 by 96 gives 500 * 96 / 1000 = 48 and 250 * 96 / 500 = 48; isotropic
    // takes the smaller factor 0.096 for both, so y becomes 24 and a negative viewport height
    // keeps its sign.
    const struct {
        const char* What;
        std::vector<MetafileRecord> Setup;
        TPointF Logical;
        TRect Target;
        TPointF Expected;
    } cases[] = {
        {"text mode", {}, {50, 20}, {0, 0, 96, 96}, {50, 20}},
        {"wider target", {}, {50, 20}, {10, 20, 202, 116}, {110, 40}},
        {"window origin", {Point(SETWINDOWORGEX, 10, 5)}, {50, 20}, {0, 0, 96, 96}, {40, 15}},
        {"viewport origin", {Point(SETVIEWPORTORGEX, 3, 4)}, {50, 20}, {0, 0, 96, 96}, {53, 24}},
        {"extents unused in text mode",
         {Point(SETWINDOWEXTEX, 1000, 1000)},
         {50, 20},
         {0, 0, 96, 96},
         {50, 20}},
        {"anisotropic",
         {Value(SETMAPMODE, 8), Point(SETWINDOWEXTEX, 1000, 500), Point(SETVIEWPORTEXTEX, 96, 96)},
         {500, 250},
         {0, 0, 96, 96},
         {48, 48}},
        {"isotropic keeps the aspect",
         {Value(SETMAPMODE, 7), Point(SETWINDOWEXTEX, 1000, 500), Point(SETVIEWPORTEXTEX, 96, 96)},
         {500, 250},
         {0, 0, 96, 96},
         {48, 24}},
        {"isotropic keeps the signs",
         {Value(SETMAPMODE, 7), Point(SETWINDOWEXTEX, 1000, 500), Point(SETVIEWPORTEXTEX, 96, -96)},
         {500, 250},
         {0, 0, 96, 96},
         {48, -24}},
        {"zero window extent",
         {Value(SETMAPMODE, 8), Point(SETWINDOWEXTEX, 0, 0)},
         {5, 6},
         {0, 0, 96, 96},
         {5, 6}},
        {"high metric", {Value(SETMAPMODE, 3)}, {2540, -1270}, {0, 0, 96, 96}, {96, 48}},
        {"low metric", {Value(SETMAPMODE, 2)}, {254, -127}, {0, 0, 96, 96}, {96, 48}},
        {"low English", {Value(SETMAPMODE, 4)}, {100, -50}, {0, 0, 96, 96}, {96, 48}},
        {"high English", {Value(SETMAPMODE, 5)}, {1000, -500}, {0, 0, 96, 96}, {96, 48}},
        {"twips", {Value(SETMAPMODE, 6)}, {1440, -720}, {0, 0, 96, 96}, {96, 48}},
        {"unknown map mode", {Value(SETMAPMODE, 9)}, {50, 20}, {0, 0, 96, 96}, {50, 20}},
        {"world transform",
         {XForm(SETWORLDTRANSFORM, {2, 0, 0, 2, 5, 5})},
         {10, 10},
         {0, 0, 96, 96},
         {25, 25}},
        {"world transform, not finite",
         {XForm(SETWORLDTRANSFORM, {INFINITY, 0, 0, 2, 5, 5})},
         {10, 10},
         {0, 0, 96, 96},
         {10, 10}},
        {"modified before",
         {XForm(SETWORLDTRANSFORM, {2, 0, 0, 2, 0, 0}),
          XForm(MODIFYWORLDTRANSFORM, {1, 0, 0, 1, 10, 0}, 2)},
         {1, 1},
         {0, 0, 96, 96},
         {22, 2}},
        {"modified after",
         {XForm(SETWORLDTRANSFORM, {2, 0, 0, 2, 0, 0}),
          XForm(MODIFYWORLDTRANSFORM, {1, 0, 0, 1, 10, 0}, 3)},
         {1, 1},
         {0, 0, 96, 96},
         {12, 2}},
        {"modified to identity",
         {XForm(SETWORLDTRANSFORM, {2, 0, 0, 2, 0, 0}),
          XForm(MODIFYWORLDTRANSFORM, {0, 0, 0, 0, 0, 0}, 1)},
         {1, 1},
         {0, 0, 96, 96},
         {1, 1}},
    };
    // Each metric and English case names one inch, 2540, 254, 100, 1000 or 1440 units, which
    // becomes 96 pixels, with y negative because these modes count y upward; a transform holding
    // an infinite value is dropped whole, and a zero window extent leaves the mapping alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Mode 2 puts the new matrix first, so (1, 1) moves to (11, 1) and then doubles to (22,
        // 2); mode 3 doubles first and then moves, giving (12, 2); mode 1 resets to the identity
        // whatever values it carries.
        std::vector<MetafileRecord> records = c.Setup;
        records.push_back(
            Point(MOVETOEX, static_cast<int>(c.Logical.X), static_cast<int>(c.Logical.Y)));
        records.push_back(
            Point(LINETO, static_cast<int>(c.Logical.X), static_cast<int>(c.Logical.Y)));
        const auto lines = Lines(PlayEmf(records, c.Target));
        ASSERT_EQ(lines.size(), 1u);
        // The move and line go to the same point, so the line's second point shows where the
        // mapping sends it.
        EXPECT_TRUE(Near(lines[0].Points[0][1], c.Expected));
    }
}

// The frame is in hundredths of a millimetre and DevicePixels sets the recording device's
// resolution; at 192 pixels per inch the one-inch frame spans 192 device pixels, so (96, 48)
// halves to (48, 24), and a frame starting at half an inch starts at device pixel 48, which
// becomes the target's corner.
TEST(EmfPlaybackTest, TheFrameFillsTheTargetWhateverTheRecordingDevice) {
    const struct {
        const char* What;
        std::int32_t Frame[4];
        std::int32_t Bounds[4];
        std::int32_t DevicePixels;
        TPointF Device;
        TPointF Expected;
    } cases[] = {
        {"96 pixels per inch", {0, 0, 2540, 2540}, {0, 0, 95, 95}, 960, {96, 48}, {96, 48}},
        {"192 pixels per inch", {0, 0, 2540, 2540}, {0, 0, 191, 191}, 1920, {96, 48}, {48, 24}},
        {"frame away from the origin",
         {1270, 1270, 3810, 3810},
         {48, 48, 143, 143},
         960,
         {48, 48},
         {0, 0}},
        {"no frame: the bounds", {0, 0, 0, 0}, {10, 10, 58, 58}, 960, {58, 34}, {96, 48}},
        {"no frame, no bounds", {0, 0, 0, 0}, {0, 0, 0, 0}, 960, {7, 8}, {7, 8}},
    };
    // Without a frame the bounds take its place: 10 to 58 spans 48 device pixels over 96, so (58,
    // 34) becomes ((58 - 10) * 2, (34 - 10) * 2) = (96, 48); with neither, points pass through
    // unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EmfLayout layout;
        std::copy(std::begin(c.Frame), std::end(c.Frame), layout.Frame);
        std::copy(std::begin(c.Bounds), std::end(c.Bounds), layout.Bounds);
        layout.DevicePixels[0] = layout.DevicePixels[1] = c.DevicePixels;
        const int x = static_cast<int>(c.Device.X);
        const int y = static_cast<int>(c.Device.Y);
        const auto lines =
            Lines(PlayEmf({Point(MOVETOEX, x, y), Point(LINETO, x, y)}, {0, 0, 96, 96}, layout));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(Near(lines[0].Points[0][0], c.Expected));
    }
}

TEST(EmfPlaybackTest, CreatedAndStockObjectsSetPenAndBrush) {
    // Pen 1 and brush 2 draw the first rectangle; a hatched brush under winding fill draws the
    // second, and stock objects 5 and 7 the third, with no fill and a plain black pen.
    const auto canvas = PlayEmf({
        Pen(1, 0, 3, 255, 0, 0),
        Brush(2, 0, 0, 0, 255),
        Value(SELECTOBJECT, 1),
        Value(SELECTOBJECT, 2),
        Record(RECTANGLE, Box(10, 10, 90, 60)),
        Value(SETPOLYFILLMODE, 2),
        Brush(3, 2, 0, 255, 0, 3),
        Value(SELECTOBJECT, 3),
        Record(RECTANGLE, Box(0, 0, 5, 5)),
        Value(SELECTOBJECT, kStock | 5),
        Value(SELECTOBJECT, kStock | 7),
        Record(RECTANGLE, Box(0, 0, 5, 5)),
    });
    // All three rectangles arrive as path calls holding one four-corner figure.
    const auto polygons = canvas.CallsOf(Kind::Path);
    ASSERT_EQ(polygons.size(), 3u);
    const auto& first = polygons[0];
    ASSERT_EQ(first.Points.size(), 1u);
    const std::vector<TPointF> corners{{10, 10}, {90, 10}, {90, 60}, {10, 60}};
    ASSERT_EQ(first.Points[0].size(), corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_TRUE(Near(first.Points[0][i], corners[i]));
    }
    EXPECT_EQ(first.Pen.Color, (TColor{255, 0, 0}));
    EXPECT_NEAR(first.Pen.Width, 3, 1e-9);
    EXPECT_EQ(first.Brush.Color, (TColor{0, 0, 255}));
    EXPECT_EQ(first.Brush.BrushStyle, TBrush::Style::Solid);
    // Fill mode starts as alternate; SETPOLYFILLMODE 2 turns winding on for the shapes after it.
    EXPECT_FALSE(first.Path.Winding);
    EXPECT_TRUE(first.Stroke);

    EXPECT_TRUE(polygons[1].Path.Winding);
    EXPECT_EQ(polygons[1].Brush.BrushStyle, TBrush::Style::Hatched);
    EXPECT_EQ(polygons[1].Brush.Hatch, 3);

    EXPECT_EQ(polygons[2].Brush.BrushStyle, TBrush::Style::Null);
    EXPECT_EQ(polygons[2].Pen.Color, (TColor{0, 0, 0}));
    EXPECT_TRUE(polygons[2].Pen.Dashes.empty());
}

// Handle 1, sixteen zero bytes, then style, width, a zero brush-style word, the colour, a zero
// hatch word, and the number of dash entries followed by the entries.
MetafileRecord ExtPen(std::uint32_t style, std::uint32_t width,
                      std::vector<std::uint32_t> dashes = {}) {
    RecordParams params;
    params.U32(1).Zeros(16).U32(style).U32(width).U32(0).Color(0, 9, 0).U32(0);
    params.U32(static_cast<std::uint32_t>(dashes.size()));
    for (const std::uint32_t dash : dashes) {
        params.U32(dash);
    }
    return Record(EXTCREATEPEN, params);
}

// Dashes as a device draws them: fixed pixel patterns for thin pens, patterns in widths for
// geometric ones; pens of the first kind wider than a unit are always solid.
TEST(EmfPlaybackTest, PensKeepTheirDashesAndScaleTheirWidth) {
    using Dashes = std::vector<double>;
    // Thin pens give fixed pixel patterns such as 18 6 for dashed; a geometric dashed pen of width
    // 4 scales a 3 to 1 pattern to 12 4; a cosmetic extended pen draws 1 wide whatever width it
    // names; user entries stay as written; width 100 under a 1000 to 96 mapping draws 9.6.
    const struct {
        const char* What;
        std::vector<MetafileRecord> Setup;
        Dashes Expected;
        double Width;
    } cases[] = {
        {"default", {}, {}, 1},
        {"dashed", {Pen(1, 1, 1, 0, 0, 0)}, {18, 6}, 1},
        {"dotted", {Pen(1, 2, 0, 0, 0, 0)}, {3, 3}, 1},
        {"dash dot", {Pen(1, 3, 1, 0, 0, 0)}, {9, 6, 3, 6}, 1},
        {"dash dot dot", {Pen(1, 4, 1, 0, 0, 0)}, {9, 3, 3, 3, 3, 3}, 1},
        {"dashed but wide: solid", {Pen(1, 1, 2, 0, 0, 0)}, {}, 2},
        {"inside frame", {Pen(1, 6, 2, 0, 0, 0)}, {}, 2},
        {"zero width is one pixel", {Pen(1, 0, 0, 0, 0, 0)}, {}, 1},
        {"scaled with the mapping",
         {Value(SETMAPMODE, 8), Point(SETWINDOWEXTEX, 1000, 1000), Point(SETVIEWPORTEXTEX, 96, 96),
          Pen(1, 0, 100, 0, 0, 0)},
         {},
         9.6},
        {"geometric extended pen", {ExtPen(0x10000, 5)}, {}, 5},
        {"geometric dashes grow with the width", {ExtPen(0x10001, 4)}, {12, 4}, 4},
        {"cosmetic extended pen", {ExtPen(0x2, 5)}, {3, 3}, 1},
        {"alternate", {ExtPen(0x8, 1)}, {1, 1}, 1},
        {"user style", {ExtPen(0x10007, 2, {5, 1, 2, 1})}, {5, 1, 2, 1}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<MetafileRecord> records = c.Setup;
        // Every pen case uses handle 1; in the default case nothing has it, so the select is
        // ignored and the default pen draws.
        records.push_back(Value(SELECTOBJECT, 1));
        records.push_back(Point(LINETO, 10, 10));
        const auto lines = Lines(PlayEmf(records));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(Near(lines[0].Pen.Dashes, c.Expected));
        EXPECT_NEAR(lines[0].Pen.Width, c.Width, 1e-9);
    }
}

TEST(EmfPlaybackTest, PensEndAndJoinRoundUnlessAnExtendedPenSaysOtherwise) {
    const struct {
        const char* What;
        MetafileRecord Pen;
        TPen::Cap Cap;
        TPen::Join Join;
    } cases[] = {
        {"first kind", Pen(1, 0, 4, 0, 0, 0), TPen::Cap::Round, TPen::Join::Round},
        {"extended, round", ExtPen(0x10000, 4), TPen::Cap::Round, TPen::Join::Round},
        {"square end, bevel join", ExtPen(0x11100, 4), TPen::Cap::Square, TPen::Join::Bevel},
        {"flat end, mitre join", ExtPen(0x12200, 4), TPen::Cap::Flat, TPen::Join::Miter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Record 58 with value 3 sets the mitre limit the expectations read; extended styles carry
        // the end in the 0x0F00 digit (0x100 square, 0x200 flat) and the join in the 0xF000 digit
        // (0x1000 bevel, 0x2000 mitre), and zero there means round.
        const auto lines = Lines(PlayEmf(
            {c.Pen, Value(SELECTOBJECT, 1), Value(58, 3), Poly(POLYLINE, {0, 0, 10, 10, 20, 0})}));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Pen.EndCap, c.Cap);
        EXPECT_EQ(lines[0].Pen.LineJoin, c.Join);
        EXPECT_EQ(lines[0].Pen.MiterLimit, 3);
    }
}

TEST(EmfPlaybackTest, NullPensDrawNoLines) {
    // Three pens that draw nothing: the stock null pen, style 5 on a pen of the first kind, and an
    // extended pen whose brush-style word is 1.
    const std::vector<MetafileRecord> nullPens[] = {
        {Value(SELECTOBJECT, kStock | 8)},
        {Pen(1, 5, 1, 0, 0, 0), Value(SELECTOBJECT, 1)},
        {Record(EXTCREATEPEN,
                RecordParams().U32(1).Zeros(16).U32(0).U32(1).U32(1).Color(0, 0, 0).U32(0).U32(0)),
         Value(SELECTOBJECT, 1)},
    };
    for (auto records : nullPens) {
        records.push_back(Point(LINETO, 10, 10));
        EXPECT_TRUE(Drawing(PlayEmf(records)).empty());
    }
}

TEST(EmfPlaybackTest, MissingDeletedAndOutOfRangeObjectsAreIgnored) {
    EmfLayout layout;
    // The header counts four handles, so handle 70000 lies past any table and both its creation
    // and its selection are dropped.
    layout.Handles = 4;
    const auto lines = Lines(PlayEmf(
        {
            Pen(1, 0, 1, 255, 0, 0),
            Value(SELECTOBJECT, 1),
            Pen(2, 0, 1, 0, 255, 0),
            Value(DELETEOBJECT, 2),
            Value(SELECTOBJECT, 2), // deleted
            Pen(70000, 0, 1, 0, 0, 255),
            Value(SELECTOBJECT, 70000), // past any table
            Value(SELECTOBJECT, 3),
            Value(SELECTOBJECT, kStock | 99), // never made, no such stock
            Value(DELETEOBJECT, 1),
            Value(DELETEOBJECT, 70000), // the selected one stays
            Point(LINETO, 10, 10),
        },
        {0, 0, 96, 96}, layout));
    // Only the first selection took: pen 2 was deleted before its select, handle 3 was never made,
    // stock 99 does not exist, and deleting pen 1 while selected leaves it in use, so the line is
    // red.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Pen.Color, (TColor{255, 0, 0}));
}

// zint names its pen 11 in a file whose header counts 4 handles; LibreOffice draws it.
TEST(EmfPlaybackTest, ObjectsBeyondTheHeadersHandleCountAreMade) {
    // Handle 11 is past the header's four, yet the pen is made and selected.
    EmfLayout layout;
    layout.Handles = 4;
    const auto lines =
        Lines(PlayEmf({Pen(11, 0, 1, 0, 0, 255), Value(SELECTOBJECT, 11), Point(LINETO, 10, 10)},
                      {0, 0, 96, 96}, layout));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Pen.Color, (TColor{0, 0, 255}));
}

TEST(EmfPlaybackTest, RestoringASavedStateBringsBackItsObjectsAndMapping) {
    const auto lines = Lines(PlayEmf({
        Pen(1, 0, 1, 255, 0, 0),
        Value(SELECTOBJECT, 1),
        Record(SAVEDC),
        Value(SELECTOBJECT, kStock | 7),
        Point(SETWINDOWORGEX, 5, 5),
        Point(LINETO, 10, 10),
        Value(RESTOREDC, static_cast<std::uint32_t>(-1)),
        Point(LINETO, 20, 20),
        Value(RESTOREDC, 5),
        Value(RESTOREDC, static_cast<std::uint32_t>(-3)),
        Point(LINETO, 30, 30),
    }));
    // After SAVEDC the black pen and window origin (5, 5) draw the first line to (5, 5); RESTOREDC
    // -1 brings back red and a zero origin, so (20, 20) stays; neither later restore finds a saved
    // state.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Pen.Color, (TColor{0, 0, 0}));
    EXPECT_TRUE(Near(lines[0].Points[0][1], {5, 5}));
    EXPECT_EQ(lines[1].Pen.Color, (TColor{255, 0, 0}));
    EXPECT_TRUE(Near(lines[1].Points[0][1], {20, 20}));
    EXPECT_EQ(lines[2].Pen.Color, (TColor{255, 0, 0})); // nothing left to restore
}

TEST(EmfPlaybackTest, SixteenBitRecordsDrawAsTheirFullSizeForms) {
    const std::vector<int> xy{1, 2, 30, 4, 50, -60};
    const struct {
        std::uint32_t Full, Small;
        bool Filled;
    } pairs[] = {{POLYGON, POLYGON16, true}, {POLYLINE, POLYLINE16, false}};
    for (const auto& pair : pairs) {
        // The same three points, one of them negative, go through the 32- and 16-bit forms;
        // polygons come out closed and filled, polylines open and unfilled, and the points match.
        const auto full = PlayEmf({Poly(pair.Full, xy)}).CallsOf(Kind::Path);
        const auto small = PlayEmf({Poly(pair.Small, xy, true)}).CallsOf(Kind::Path);
        ASSERT_EQ(full.size(), 1u);
        ASSERT_EQ(small.size(), 1u);
        EXPECT_EQ(full[0].Fill, pair.Filled);
        EXPECT_EQ(full[0].Closed[0], pair.Filled);
        ASSERT_EQ(full[0].Points[0].size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(Near(full[0].Points[0][i], {double(xy[2 * i]), double(xy[2 * i + 1])}));
            EXPECT_TRUE(Near(small[0].Points[0][i], full[0].Points[0][i]));
        }
    }
}

// Zero bounds, the figure count, the total point count, one count per figure, then all coordinates
// in one run.
MetafileRecord PolyPoly(std::uint32_t type, std::vector<std::uint32_t> counts,
                        const std::vector<int>& xy, bool small) {
    RecordParams params = Box(0, 0, 0, 0);
    params.U32(static_cast<std::uint32_t>(counts.size()))
        .U32(static_cast<std::uint32_t>(xy.size() / 2));
    for (const std::uint32_t count : counts) {
        params.U32(count);
    }
    for (const int v : xy) {
        small ? params.I16(v) : params.I32(v);
    }
    return Record(type, params);
}

TEST(EmfPlaybackTest, PolyPolygonsAndPolyPolylinesSplitTheirPoints) {
    // Seven points: counts {3, 4} split them into a triangle and a quadrilateral whose last point
    // is the seventh, (20, 30).
    const std::vector<int> xy{0, 0, 10, 0, 10, 10, 20, 20, 30, 20, 30, 30, 20, 30};
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small);
        const auto polygons =
            PlayEmf({PolyPoly(small ? POLYPOLYGON16 : POLYPOLYGON, {3, 4}, xy, small)}).Fills();
        ASSERT_EQ(polygons.size(), 1u);
        ASSERT_EQ(polygons[0].Points.size(), 2u);
        EXPECT_EQ(polygons[0].Points[0].size(), 3u);
        EXPECT_EQ(polygons[0].Points[1].size(), 4u);
        EXPECT_TRUE(Near(polygons[0].Points[1][3], {20, 30}));
    }
    // Counts {2, 5} split the same seven points into two polylines, the second of five.
    const auto lines = Lines(PlayEmf({PolyPoly(POLYPOLYLINE, {2, 5}, xy, false)}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].Points[0].size(), 5u);
    // Counts that need more points than the record holds draw nothing.
    EXPECT_TRUE(Drawing(PlayEmf({PolyPoly(POLYPOLYGON, {3, 5}, xy, false)})).empty());
}

TEST(EmfPlaybackTest, LinesToContinueFromTheCurrentPosition) {
    // POLYLINETO starts at the current position (5, 5) and adds two points, three in all, and
    // leaves the position at (20, 10), where the next line starts.
    const auto lines = Lines(PlayEmf(
        {Point(MOVETOEX, 5, 5), Poly(POLYLINETO, {10, 10, 20, 10}), Point(LINETO, 20, 20)}));
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].Points[0].size(), 3u);
    EXPECT_TRUE(Near(lines[0].Points[0][0], {5, 5}));
    EXPECT_TRUE(Near(lines[1].Points[0][0], {20, 10}));
}

TEST(EmfPlaybackTest, BezierCurvesPassThroughTheirEnds) {
    // Control points on a straight line: the curve stays on it.
    const auto lines =
        Lines(PlayEmf({Poly(POLYBEZIER, {0, 0, 10, 10, 20, 20, 30, 30, 40, 40, 50, 50, 60, 60})}));
    ASSERT_EQ(lines.size(), 1u);
    const auto& points = lines[0].Points[0];
    EXPECT_TRUE(Near(points.front(), {0, 0}));
    EXPECT_TRUE(Near(points.back(), {60, 60}, 1e-9));
    for (const TPointF& p : points) {
        EXPECT_NEAR(p.X, p.Y, 1e-9);
    }
    // Flattening adds points between the seven, so more than eight come out.
    EXPECT_GT(points.size(), 8u);
}

// Exactly 1 on the ellipse with centre (cx, cy) and radii rx and ry, below 1 inside, above
// outside.
double EllipseValue(TPointF p, double cx, double cy, double rx, double ry) {
    return (p.X - cx) * (p.X - cx) / (rx * rx) + (p.Y - cy) * (p.Y - cy) / (ry * ry);
}

TEST(EmfPlaybackTest, EllipsesAndRoundRectanglesAreFlattened) {
    // Bézier curves stay within a thousandth of the ellipse.
    const auto ellipse = PlayEmf({Record(ELLIPSE, Box(10, 20, 90, 60))}).Fills();
    ASSERT_EQ(ellipse.size(), 1u);
    EXPECT_TRUE(ellipse[0].Closed[0]);
    EXPECT_GE(ellipse[0].Points[0].size(), 32u);
    for (const TPointF& p : ellipse[0].Points[0]) {
        EXPECT_NEAR(EllipseValue(p, 50, 40, 40, 20), 1, 1e-3);
    }

    // Corners of 20 by 10 give corner ellipses of radii 10 and 5 centred at (20, 15), (80, 15),
    // (20, 45) and (80, 45); points in those corner areas must lie on them, and the extremes must
    // touch the box.
    const auto round = PlayEmf({Record(ROUNDRECT, Box(10, 10, 90, 50).I32(20).I32(10))}).Fills();
    ASSERT_EQ(round.size(), 1u);
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const TPointF& p : round[0].Points[0]) {
        left = std::min(left, p.X);
        right = std::max(right, p.X);
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
        const bool corner = (p.X < 20 || p.X > 80) && (p.Y < 15 || p.Y > 45);
        if (corner) { // inside the corner ellipses
            const double cx = p.X < 50 ? 20 : 80;
            const double cy = p.Y < 30 ? 15 : 45;
            EXPECT_NEAR(EllipseValue(p, cx, cy, 10, 5), 1, 1e-3);
        }
    }
    EXPECT_NEAR(left, 10, 1e-9);
    EXPECT_NEAR(right, 90, 1e-9);
    EXPECT_NEAR(top, 10, 1e-9);
    EXPECT_NEAR(bottom, 50, 1e-9);
}

// The radial points lie outside the circle; only their direction from the centre (50, 50) counts,
// so the arc ends at (90, 50) and (50, 10) on the radius-40 circle.
MetafileRecord ArcRecord(std::uint32_t type) {
    // From the rightmost point to the top one of the circle in (10, 10, 90, 90).
    return Record(type, Box(10, 10, 90, 90).I32(200).I32(50).I32(50).I32(-100));
}

TEST(EmfPlaybackTest, ArcsRunCounterClockwiseUnlessToldOtherwise) {
    // Counter-clockwise on screen from the right point to the top one is the short quarter, with x
    // at least 50 and y at most 50 throughout.
    const auto ccw = Lines(PlayEmf({ArcRecord(ARC)}));
    ASSERT_EQ(ccw.size(), 1u);
    const auto& shortWay = ccw[0].Points[0];
    EXPECT_TRUE(Near(shortWay.front(), {90, 50}, 1e-9));
    EXPECT_TRUE(Near(shortWay.back(), {50, 10}, 1e-9));
    for (const TPointF& p : shortWay) {
        EXPECT_GE(p.X, 50 - 1e-9);
        EXPECT_LE(p.Y, 50 + 1e-9);
        EXPECT_NEAR(EllipseValue(p, 50, 50, 40, 40), 1, 1e-3);
    }

    // Direction 2 runs clockwise, the long three quarters through the bottom of the circle, so
    // some points reach y above 85 and there are more of them.
    const auto cw = Lines(PlayEmf({Value(SETARCDIRECTION, 2), ArcRecord(ARC)}));
    ASSERT_EQ(cw.size(), 1u);
    const auto& longWay = cw[0].Points[0];
    EXPECT_TRUE(Near(longWay.front(), {90, 50}, 1e-9));
    EXPECT_TRUE(Near(longWay.back(), {50, 10}, 1e-9));
    EXPECT_TRUE(std::any_of(longWay.begin(), longWay.end(), [](TPointF p) { return p.Y > 85; }));
    EXPECT_GT(longWay.size(), shortWay.size());
}

TEST(EmfPlaybackTest, PiesCloseAtTheCentreAndChordsAcross) {
    // A pie's outline ends at the centre (50, 50); a chord runs from the arc's start to its end
    // and closes straight across.
    const auto pie = PlayEmf({ArcRecord(PIE)}).Fills();
    ASSERT_EQ(pie.size(), 1u);
    EXPECT_TRUE(Near(pie[0].Points[0].back(), {50, 50}));
    const auto chord = PlayEmf({ArcRecord(CHORD)}).Fills();
    ASSERT_EQ(chord.size(), 1u);
    EXPECT_TRUE(Near(chord[0].Points[0].front(), {90, 50}, 1e-9));
    EXPECT_TRUE(Near(chord[0].Points[0].back(), {50, 10}, 1e-9));

    // ARCTO draws a line from the current position to the arc's start, then the arc, and leaves
    // the position at the arc's end, (50, 10).
    const auto arcTo =
        Lines(PlayEmf({Point(MOVETOEX, 0, 0), ArcRecord(ARCTO), Point(LINETO, 0, 0)}));
    ASSERT_EQ(arcTo.size(), 2u);
    EXPECT_TRUE(Near(arcTo[0].Points[0][0], {0, 0}));
    EXPECT_TRUE(Near(arcTo[0].Points[0][1], {90, 50}, 1e-9));
    EXPECT_TRUE(Near(arcTo[1].Points[0][0], {50, 10}, 1e-9));
}

// Zero bounds, graphics mode 1, scales of 1, the reference point, the character count, text offset
// 76, options, the rectangle, a zero advance offset, then UTF-16LE characters; 76 is the 8-byte
// record head plus 68 bytes of fixed fields.
MetafileRecord TextW(int x, int y, const std::u16string& text, std::uint32_t options = 0,
                     RecordParams box = Box(0, 0, 0, 0)) {
    RecordParams params = Box(0, 0, 0, 0);
    params.U32(1).F32(1).F32(1).I32(x).I32(y).U32(static_cast<std::uint32_t>(text.size()));
    params.U32(76).U32(options).Bytes(box.Data()).U32(0).Bytes(Utf16Le(text));
    return Record(EXTTEXTOUTW, params);
}

TEST(EmfPlaybackTest, TextKeepsItsFontColoursAndCharacters) {
    RecordParams font;
    // Handle 3, height -12, width 5, escapement 900 in tenths of a degree, orientation 0, weight
    // 700, then italic, underline and strike-out bytes 1, 0, 1 and five zero bytes; "Arial" fills
    // 10 of the 64-byte face field.
    font.U32(3).I32(-12).I32(5).I32(900).I32(0).I32(700).U8(1).U8(0).U8(1).Zeros(5);
    font.Bytes(Utf16Le(u"Arial")).Zeros(64 - 10);
    RecordParams ansi = Box(0, 0, 0, 0);
    // Reference point (1, 2), five bytes at offset 76, no rectangle; the font's character set byte
    // is 0, so 0xE9 and 0x80 read as é and €.
    ansi.U32(1).F32(1).F32(1).I32(1).I32(2).U32(5).U32(76).U32(0).Zeros(16).U32(0);
    ansi.Bytes({'C', 'a', 'f', 0xE9, 0x80});
    const auto canvas = PlayEmf({
        Record(EXTCREATEFONTINDIRECTW, font),
        Value(SELECTOBJECT, 3),
        Record(SETTEXTCOLOR, RecordParams().Color(0, 128, 0)),
        Record(SETBKCOLOR, RecordParams().Color(1, 2, 3)),
        TextW(5, 6, u"Ol\u00e1 \U0001F600"),
        Value(SETBKMODE, 1),
        Record(EXTTEXTOUTA, ansi),
    });
    // The surrogate pair stays one character in the UTF-8 text, and height -12 gives a font height
    // of 12.
    const auto texts = canvas.CallsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Text, "Ol\u00e1 \U0001F600");
    EXPECT_TRUE(Near(texts[0].Origin, {5, 6}));
    EXPECT_EQ(texts[0].Font.Face, "Arial");
    EXPECT_DOUBLE_EQ(texts[0].Font.Height, 12);
    EXPECT_DOUBLE_EQ(texts[0].Font.Width, 5);
    EXPECT_EQ(texts[0].Font.Weight, 700);
    EXPECT_TRUE(texts[0].Font.Italic);
    EXPECT_FALSE(texts[0].Font.Underline);
    EXPECT_TRUE(texts[0].Font.StrikeOut);
    EXPECT_DOUBLE_EQ(texts[0].Font.AngleDegrees, 90);
    EXPECT_EQ(texts[0].TextColor, (TColor{0, 128, 0}));
    // Background mode starts opaque, so the first text fills behind itself in the background
    // colour; SETBKMODE 1 turns that off for the second.
    EXPECT_TRUE(texts[0].OpaqueBackground);
    EXPECT_EQ(texts[0].BackColor, (TColor{1, 2, 3}));
    EXPECT_EQ(texts[1].Text, "Caf\u00e9\u20ac");
    EXPECT_FALSE(texts[1].OpaqueBackground);
}

// Weight 400, no styles, and the character set in the fourth byte after the weight; the face is
// padded to its 64-byte field at two bytes a character.
MetafileRecord FontRecord(std::uint32_t handle, std::uint8_t charSet, const std::u16string& face) {
    RecordParams font;
    font.U32(handle).I32(-12).I32(0).I32(0).I32(0).I32(400).U8(0).U8(0).U8(0).U8(charSet);
    font.Zeros(4).Bytes(Utf16Le(face)).Zeros(64 - 2 * face.size());
    return Record(EXTCREATEFONTINDIRECTW, font);
}

MetafileRecord TextA(const std::vector<std::uint8_t>& bytes, const std::vector<int>& dx = {}) {
    const auto count = static_cast<std::uint32_t>(bytes.size());
    // Text bytes start at 76, padded to four; advances follow, so five bytes put them at 76 + 8 =
    // 84.
    const std::uint32_t dxOffset = dx.empty() ? 0 : 76 + (count + 3) / 4 * 4;
    RecordParams params = Box(0, 0, 0, 0);
    params.U32(1).F32(1).F32(1).I32(0).I32(0).U32(count).U32(76).U32(0).Zeros(16).U32(dxOffset);
    params.Bytes(bytes).Zeros((4 - bytes.size() % 4) % 4);
    for (const int d : dx) {
        params.I32(d);
    }
    return Record(EXTTEXTOUTA, params);
}

// 8-bit text is read in the code page of its font's character set; pi fonts that the system
// lacks show the symbols they hold, in a face that has them.
TEST(EmfPlaybackTest, TextIsReadInItsFontsCharacterSet) {
    // Character set 2 marks a pi font: faces the system lacks show their symbols in Symbola, while
    // Symbol stays itself; face names match without regard to case, as WINGDINGS 3 shows.
    const struct {
        const char* What;
        std::uint8_t CharSet;
        std::u16string Face;
        std::vector<std::uint8_t> Bytes;
        const char* Text;
        const char* DrawnFace;
    } cases[] = {
        {"ANSI", 0, u"Arial", {'C', 'a', 'f', 0xE9}, "Caf\u00e9", "Arial"},
        {"Big5", 136, u"PMingLiU", {0xA4, 0xA4, 0xA4, 0xE5}, "\u4e2d\u6587", "PMingLiU"},
        {"Shift-JIS", 128, u"MS Gothic", {0x93, 0xFA, 0x96, 0x7B}, "\u65e5\u672c", "MS Gothic"},
        {"Hebrew", 177, u"Arial", {0xF9, 0xEC, 0xE5, 0xED}, "\u05e9\u05dc\u05d5\u05dd", "Arial"},
        {"Cyrillic", 204, u"Arial", {0xCC, 0xE8, 0xF0}, "\u041c\u0438\u0440", "Arial"},
        {"Greek", 161, u"Arial", {0xC3, 0xE5}, "\u0393\u03b5", "Arial"},
        {"Thai", 222, u"Tahoma", {0xE4, 0xB7}, "\u0e44\u0e17", "Tahoma"},
        {"Central European", 238, u"Arial", {0x8A, 0xB9}, "\u0160\u0105", "Arial"},
        {"OEM", 255, u"Terminal", {0xC4, 0xB3}, "\u2500\u2502", "Terminal"},
        {"Wingdings", 2, u"Wingdings", {'J', 0xE8}, "\u263a\u2794", "Symbola"},
        {"MT Extra", 2, u"MT Extra", {'L', 'v'}, "\u22ef\u21c0", "Symbola"},
        {"Wingdings 2", 2, u"Wingdings 2", {'P', '!'}, "\U0001f5f8\U0001f58a", "Symbola"},
        {"Wingdings 3", 2, u"WINGDINGS 3", {'g', '!'}, "\U0001f852\u2b60", "Symbola"},
        {"Webdings", 2, u"Webdings", {'a', '<'}, "\u2714\u23f9", "Symbola"},
        {"Symbol stays itself", 2, u"Symbol", {'a'}, "a", "Symbol"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto texts =
            PlayEmf({FontRecord(1, c.CharSet, c.Face), Value(SELECTOBJECT, 1), TextA(c.Bytes)})
                .CallsOf(Kind::TextOut);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].Text, c.Text);
        EXPECT_EQ(texts[0].Font.Face, c.DrawnFace);
    }
}

TEST(EmfPlaybackTest, DoubleByteCharactersTakeTheAdvancesOfBothTheirBytes) {
    // Advances belong to bytes, so each double-byte character sums its two: 10 + 2 = 12, then 5
    // for 'a', then 11 + 3 = 14.
    const auto texts = PlayEmf({FontRecord(1, 136, u"PMingLiU"), Value(SELECTOBJECT, 1),
                                TextA({0xA4, 0xA4, 'a', 0xA4, 0xE5}, {10, 2, 5, 11, 3})})
                           .CallsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "\u4e2da\u6587");
    EXPECT_TRUE(Near(texts[0].Advances, {12, 5, 14}));
}

TEST(EmfPlaybackTest, WideTextInAPiFontShowsItsSymbols) {
    // In a pi font both U+F04A and J, its low byte, show the same symbol; in Arial the private-use
    // character stays as it is.
    const auto texts =
        PlayEmf({FontRecord(1, 2, u"Wingdings"), Value(SELECTOBJECT, 1), TextW(0, 0, u"\uF04AJ"),
                 FontRecord(2, 0, u"Arial"), Value(SELECTOBJECT, 2), TextW(0, 0, u"\uF04AJ")})
            .CallsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Text, "\u263a\u263a");
    EXPECT_EQ(texts[0].Font.Face, "Symbola");
    EXPECT_EQ(texts[1].Text, "\uf04aJ");
    EXPECT_EQ(texts[1].Font.Face, "Arial");
}

TEST(EmfPlaybackTest, OpaqueTextFillsItsRectangleAndClippedTextStaysInIt) {
    // Option 2 fills the rectangle in the background colour before the text, 4 clips to it
    // instead, an empty rectangle fills nothing, and with 0x100 added the rectangle is ignored:
    // six calls, the fill, "a", the clip, "b", "c", "d".
    const auto canvas = Drawing(
        PlayEmf({Record(SETBKCOLOR, RecordParams().Color(200, 100, 50)), Value(SETBKMODE, 1),
                 TextW(5, 6, u"a", 2, Box(1, 2, 30, 20)), TextW(5, 6, u"b", 4, Box(1, 2, 30, 20)),
                 TextW(5, 6, u"c", 2, Box(0, 0, 0, 0)),
                 // ETO_NO_RECT: the rectangle is no rectangle.
                 TextW(5, 6, u"d", 0x102, Box(1, 2, 30, 20))}));
    ASSERT_EQ(canvas.size(), 6u);
    const CanvasCall& fill = canvas[0];
    ASSERT_EQ(fill.What, Kind::Path);
    EXPECT_TRUE(fill.Fill);
    EXPECT_EQ(fill.Brush.Color, (TColor{200, 100, 50}));
    EXPECT_EQ(fill.Brush.BrushStyle, TBrush::Style::Solid);
    EXPECT_TRUE(fill.Pen.Null);
    // The fill covers (1, 2) to (30, 20) with no pen; its first and third points are opposite
    // corners.
    EXPECT_TRUE(Near(fill.Points[0][0], {1, 2}));
    EXPECT_TRUE(Near(fill.Points[0][2], {30, 20}));
    EXPECT_EQ(canvas[1].Text, "a");
    ASSERT_EQ(canvas[2].What, Kind::Clip); // "b", clipped only
    EXPECT_EQ(canvas[2].ClipMode, TClipMode::Intersect);
    EXPECT_TRUE(Near(canvas[2].Points[0][2], {30, 20}));
    EXPECT_EQ(canvas[3].Text, "b");
    EXPECT_EQ(canvas[4].Text, "c"); // an empty rectangle
    EXPECT_EQ(canvas[5].Text, "d");
}

// The canvas places text by its metrics: the alignment goes to it whole.
TEST(EmfPlaybackTest, TextAlignmentGoesToTheCanvas) {
    using H = TTextAlign::Horizontal;
    using V = TTextAlign::Vertical;
    // The low bits choose across, 0 left, 2 right, 6 centre, and 8 or 24 choose down, bottom or
    // baseline, otherwise top; the flags combine, as 2 | 24 shows.
    const struct {
        std::uint32_t Align;
        H Across;
        V Down;
    } cases[] = {
        {0, H::Left, V::Top},   {8, H::Left, V::Bottom},         {24, H::Left, V::Baseline},
        {6, H::Center, V::Top}, {2 | 24, H::Right, V::Baseline}, {6 | 8, H::Center, V::Bottom}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Align);
        const auto texts =
            PlayEmf({Value(SETTEXTALIGN, c.Align), TextW(5, 6, u"x")}).CallsOf(Kind::TextOut);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_TRUE(Near(texts[0].Origin, {5, 6}));
        EXPECT_EQ(texts[0].Align.Across, c.Across);
        EXPECT_EQ(texts[0].Align.Down, c.Down);
    }
}

MetafileRecord TextWithSpacing(int x, int y, const std::u16string& text,
                               const std::vector<int>& dx) {
    RecordParams params = Box(0, 0, 0, 0);
    const auto chars = static_cast<std::uint32_t>(text.size());
    const std::uint32_t textOffset = 76;
    // The advance offset rounds the text's bytes up to four: "a😀b", four UTF-16 units, puts
    // advances at 76 + 8 = 84, and "a" at 80 after two padding bytes.
    const std::uint32_t dxOffset = textOffset + (2 * chars + 3) / 4 * 4;
    params.U32(1).F32(1).F32(1).I32(x).I32(y).U32(chars).U32(textOffset).U32(0).Zeros(16);
    params.U32(dxOffset).Bytes(Utf16Le(text)).Zeros(dxOffset - textOffset - 2 * chars);
    for (const int advance : dx) {
        params.I32(advance);
    }
    return Record(EXTTEXTOUTW, params);
}

TEST(EmfPlaybackTest, TextKeepsTheSpacingItsFileGives) {
    // Window 200 onto viewport 100 halves everything, so the reference point (10, 10) lands at (5,
    // 5).
    const auto texts = PlayEmf({Value(SETMAPMODE, 8), Point(SETWINDOWEXTEX, 200, 200),
                                Point(SETVIEWPORTEXTEX, 100, 100),
                                TextWithSpacing(10, 10, u"a😀b", {20, 30, 4, 40})})
                           .CallsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    // Halved by the mapping; the surrogate pair's two advances make one character's.
    EXPECT_TRUE(Near(texts[0].Advances, {10, 17, 20}));
    EXPECT_TRUE(Near(texts[0].Origin, {5, 5}));
}

// Each run starts where the last one ended: after it when left-aligned, before it when
// right-aligned, and where it was when centred.
TEST(EmfPlaybackTest, TextFromTheCurrentPositionMovesIt) {
    const struct {
        std::uint32_t Align;
        double SecondX;
    } cases[] = {{1, 5 + 30}, {1 | 2, 5 - 30}, {1 | 6, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Align);
        const auto texts = PlayEmf({Value(SETTEXTALIGN, c.Align), Point(MOVETOEX, 5, 6),
                                    TextWithSpacing(90, 90, u"ab", {10, 20}),
                                    TextWithSpacing(90, 90, u"cd", {10, 20})})
                               .CallsOf(Kind::TextOut);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_TRUE(Near(texts[0].Origin, {5, 6}));
        EXPECT_TRUE(Near(texts[1].Origin, {c.SecondX, 6}));
    }
}

TEST(EmfPlaybackTest, TextTurnsWithItsFontAndTheWorldTransform) {
    RecordParams font;
    // Height -20, escapement and orientation 900, weight 400, eight zero style bytes and an empty
    // 64-byte face.
    font.U32(1).I32(-20).I32(0).I32(900).I32(900).I32(400).Zeros(8).Zeros(64);
    const auto texts =
        PlayEmf({Record(EXTCREATEFONTINDIRECTW, font), Value(SELECTOBJECT, 1), TextW(5, 6, u"x"),
                 XForm(SETWORLDTRANSFORM, {0, -1, 1, 0, 0, 50}), TextW(5, 6, u"y")})
            .CallsOf(Kind::TextOut);
    // The second text's transform sends (x, y) to (y, 50 - x), so (5, 6) goes to (6, 45) and the
    // text turns a further 90 degrees.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_DOUBLE_EQ(texts[0].Font.AngleDegrees, 90);
    EXPECT_DOUBLE_EQ(texts[0].Font.Height, 20);
    EXPECT_FALSE(texts[0].Font.CellHeight);
    // A quarter turn counter-clockwise on the screen more: y' = 50 - x.
    EXPECT_NEAR(texts[1].Font.AngleDegrees, 180, 1e-9);
    EXPECT_TRUE(Near(texts[1].Origin, {6, 45}));
}

MetafileRecord StretchDib(int x, int y, int width, int height,
                          const std::vector<std::uint8_t>& file,
                          std::vector<int> source = {0, 0, 2, 2}) {
    // Bytes 14 to 54 of the BMP file are its 40-byte info header; the rest are pixels.
    const std::vector<std::uint8_t> info(file.begin() + 14, file.begin() + 54);
    const std::vector<std::uint8_t> bits(file.begin() + 54, file.end());
    // Zero bounds, destination point, source rectangle, info offset 80 and size, pixel offset and
    // size, usage 0, the raster word and destination size; 80 is the 8-byte head plus 72 bytes of
    // fixed fields.
    RecordParams params = Box(0, 0, 0, 0);
    params.I32(x).I32(y);
    for (const int value : source) {
        params.I32(value);
    }
    params.U32(80).U32(static_cast<std::uint32_t>(info.size()));
    params.U32(static_cast<std::uint32_t>(80 + info.size()))
        .U32(static_cast<std::uint32_t>(bits.size()));
    params.U32(0).U32(0x00CC0020).I32(width).I32(height).Bytes(info).Bytes(bits);
    return Record(STRETCHDIBITS, params);
}

TEST(EmfPlaybackTest, StretchedBitmapsDrawIntoTheirMappedRectangle) {
    const auto file = WriteBmp24(2, 2, [](int x, int y) {
        return TColor{static_cast<std::uint8_t>(x ? 255 : 0),
                      static_cast<std::uint8_t>(y ? 255 : 0), 7};
    });
    // Window origin 10 moves the first destination from (20, 20) to (10, 20), 40 by 30; the
    // second, with negative sizes, gives left 60 - 10 = 50 and right 50 - 20 = 30.
    const auto canvas = PlayEmf({Point(SETWINDOWORGEX, 10, 0), StretchDib(20, 20, 40, 30, file),
                                 StretchDib(60, 60, -20, -10, file)});
    const auto drawn = canvas.CallsOf(Kind::DrawBitmap);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(Placed(drawn[0]), (TRect{10, 20, 50, 50}));
    ASSERT_EQ(drawn[0].Bitmap->Width(), 2);
    // 24-bit scan lines hold blue, green, red: byte 3 + 2 is red of pixel 1, byte 1 green of pixel
    // 0.
    const std::uint8_t* topRow = drawn[0].Bitmap->ScanLine(0);
    EXPECT_EQ(topRow[3 + 2], 255);                   // red of (1, 0)
    EXPECT_EQ(drawn[0].Bitmap->ScanLine(1)[1], 255); // green of (0, 1)
    // Negative sizes mirror: the top left corner lands right of the top right one.
    EXPECT_EQ(Placed(drawn[1]), (TRect{50, 60, 30, 50}));
}

// Blue levels tell the columns apart, green ones the rows.
TColor Cell(int x, int y) {
    // Green is 100 plus the row and blue 10 plus the column, unique in a 4 by 3 picture.
    return {0, static_cast<std::uint8_t>(100 + y), static_cast<std::uint8_t>(10 + x)};
}

// The drawn bitmap's cells, as (column, row) of the original picture.
std::vector<std::pair<int, int>> CellsOf(const TBitmap& bitmap) {
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            // Assumes 24-bit pixels: byte 0 gives back the column, byte 1 the row.
            const std::uint8_t* pixel = bitmap.ScanLine(y) + 3 * x;
            cells.emplace_back(pixel[0] - 10, pixel[1] - 100);
        }
    }
    return cells;
}

TEST(EmfPlaybackTest, StretchedBitmapsDrawTheirSourceRectangleOnly) {
    using Cells = std::vector<std::pair<int, int>>;
    const auto bottomUp = WriteBmp24(4, 3, Cell);
    const auto topDown = WriteBmp24(4, -3, Cell);
    // Rows 1 and 2 of a bottom-up bitmap, counted from its bottom, come out top first as rows 0
    // and 1; a source past the bitmap is cut to it, a negative size counts back from its corner,
    // and a source outside or of zero width draws nothing.
    const struct {
        const char* What;
        std::vector<std::uint8_t> File;
        std::vector<int> Source;
        Cells Drawn;
    } cases[] = {
        // Source rows of a bottom-up bitmap count from its bottom row.
        {"bottom-up", bottomUp, {1, 0, 2, 1}, {{1, 2}, {2, 2}}},
        {"top-down", topDown, {1, 0, 2, 1}, {{1, 0}, {2, 0}}},
        {"two rows", bottomUp, {3, 1, 1, 2}, {{3, 0}, {3, 1}}},
        {"clipped to the bitmap", topDown, {2, 2, 5, 5}, {{2, 2}, {3, 2}}},
        {"negative size", topDown, {3, 1, -1, -1}, {{2, 0}}},
        {"outside", topDown, {4, 0, 2, 2}, {}},
        {"empty", topDown, {1, 1, 0, 1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto drawn =
            PlayEmf({StretchDib(0, 0, 10, 10, c.File, c.Source)}).CallsOf(Kind::DrawBitmap);
        if (c.Drawn.empty()) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(CellsOf(*drawn[0].Bitmap), c.Drawn);
        // Whatever the source, the destination is 0, 0 to 10, 10.
        EXPECT_EQ(Placed(drawn[0]), (TRect{0, 0, 10, 10}));
    }
}

TEST(EmfPlaybackTest, BlockTransfersTakeTheirSourceFromTheTop) {
    const auto file = WriteBmp24(4, 3, Cell);
    const std::vector<std::uint8_t> info(file.begin() + 14, file.begin() + 54);
    const std::vector<std::uint8_t> bits(file.begin() + 54, file.end());
    // Destination (5, 5) 2 x 1 from source (1, 0); a stretching one names its source size, 1 x 2.
    for (const bool stretch : {false, true}) {
        SCOPED_TRACE(stretch);
        // BITBLT, 76, takes its source at the destination's size; STRETCHBLT, 77, adds its own
        // source size, moving the bitmap from offset 100 to 108.
        const std::uint32_t fixed = stretch ? 108 : 100;
        RecordParams params = Box(0, 0, 0, 0);
        // Destination (5, 5), 2 by 1, the raster word, source (1, 0), an identity transform, zero
        // background and usage, then bitmap offsets and sizes.
        params.I32(5).I32(5).I32(2).I32(1).U32(0xCC0020).I32(1).I32(0);
        params.F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0).U32(0);
        params.U32(fixed).U32(static_cast<std::uint32_t>(info.size()));
        params.U32(fixed + static_cast<std::uint32_t>(info.size()))
            .U32(static_cast<std::uint32_t>(bits.size()));
        if (stretch) {
            params.I32(1).I32(2);
        }
        params.Bytes(info).Bytes(bits);
        const auto drawn = PlayEmf({Record(stretch ? 77 : 76, params)}).CallsOf(Kind::DrawBitmap);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(Placed(drawn[0]), (TRect{5, 5, 7, 6}));
        // Both count source rows from the top: the copy takes (1, 0) and (2, 0), the stretch the 1
        // by 2 column (1, 0), (1, 1).
        EXPECT_EQ(CellsOf(*drawn[0].Bitmap),
                  stretch ? (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}})
                          : (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}));
    }
}

// A path: a triangle left open and a closed square.
std::vector<MetafileRecord> PathRecords() {
    return {Record(BEGINPATH),
            Point(MOVETOEX, 10, 10),
            Point(LINETO, 50, 10),
            Point(LINETO, 30, 40),
            Record(RECTANGLE, Box(60, 60, 80, 80)),
            Record(ENDPATH)};
}

TEST(EmfPlaybackTest, PathsAreFilledStrokedOrDroppedAsTheRecordsSay) {
    // Filling, stroking or both use the path; ABORTPATH drops it, and once used it is gone, so a
    // second STROKEPATH finds nothing.
    const struct {
        const char* What;
        std::vector<MetafileRecord> After;
        std::size_t Paths;
        bool Fill, Stroke;
    } cases[] = {
        {"fill", {Record(FILLPATH, Box(0, 0, 0, 0))}, 1, true, false},
        {"stroke", {Record(STROKEPATH, Box(0, 0, 0, 0))}, 1, false, true},
        {"stroke and fill", {Record(STROKEANDFILLPATH, Box(0, 0, 0, 0))}, 1, true, true},
        {"aborted", {Record(ABORTPATH), Record(FILLPATH, Box(0, 0, 0, 0))}, 0, false, false},
        {"used once",
         {Record(FILLPATH, Box(0, 0, 0, 0)), Record(STROKEPATH, Box(0, 0, 0, 0))},
         1,
         true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<MetafileRecord> records{Brush(1, 0, 0, 200, 0), Value(SELECTOBJECT, 1)};
        for (const auto& r : PathRecords()) {
            records.push_back(r);
        }
        records.insert(records.end(), c.After.begin(), c.After.end());
        const auto paths = PlayEmf(records).CallsOf(Kind::Path);
        ASSERT_EQ(paths.size(), c.Paths);
        if (c.Paths == 0) {
            continue;
        }
        EXPECT_EQ(paths[0].Fill, c.Fill);
        EXPECT_EQ(paths[0].Stroke, c.Stroke);
        EXPECT_EQ(paths[0].Brush.Color, (TColor{0, 200, 0}));
        // Two figures: the open three-point triangle and the rectangle, closed on its own.
        ASSERT_EQ(paths[0].Points.size(), 2u);
        EXPECT_EQ(paths[0].Points[0].size(), 3u);
        EXPECT_FALSE(paths[0].Closed[0]);
        EXPECT_TRUE(paths[0].Closed[1]);
    }
}

TEST(EmfPlaybackTest, ShapesInsideAPathDrawNothingUntilThePathIsUsed) {
    // Inside a path every shape, the ellipse too, only adds to it, so nothing is drawn without a
    // use; record 5 continues Bézier segments from the current point.
    const auto canvas = PlayEmf({Record(BEGINPATH), Point(MOVETOEX, 10, 10), Point(LINETO, 50, 10),
                                 Poly(5, {50, 30, 30, 40, 10, 40}), Record(CLOSEFIGURE),
                                 Record(ELLIPSE, Box(0, 0, 20, 20)), Record(ENDPATH)});
    EXPECT_TRUE(Drawing(canvas).empty());
    const auto paths = PlayEmf({Record(BEGINPATH), Point(MOVETOEX, 10, 10), Point(LINETO, 50, 10),
                                Poly(5, {50, 30, 30, 40, 10, 40}), Record(CLOSEFIGURE),
                                Record(ENDPATH), Record(STROKEPATH, Box(0, 0, 0, 0))})
                           .CallsOf(Kind::Path);
    ASSERT_EQ(paths.size(), 1u);
    // One figure: the move, the line, then the curve's three points.
    EXPECT_EQ(paths[0].Path.Types,
              (std::vector<std::uint8_t>{TPath::Move, TPath::Line, TPath::Bezier, TPath::Bezier,
                                         TPath::Bezier | TPath::Close}));
}

// A 32-byte header (its size, type 1, rectangle count, their byte size, a zero bounding box), then
// the rectangles; the record gives data size and combining mode first.
MetafileRecord Region(std::uint32_t mode, const std::vector<std::vector<int>>& rects) {
    RecordParams data;
    data.U32(32)
        .U32(1)
        .U32(static_cast<std::uint32_t>(rects.size()))
        .U32(static_cast<std::uint32_t>(16 * rects.size()))
        .Zeros(16);
    for (const auto& r : rects) {
        data.I32(r[0]).I32(r[1]).I32(r[2]).I32(r[3]);
    }
    return Record(EXTSELECTCLIPRGN, RecordParams()
                                        .U32(static_cast<std::uint32_t>(data.Data().size()))
                                        .U32(mode)
                                        .Bytes(data.Data()));
}

TEST(EmfPlaybackTest, ClipRecordsChangeTheCanvasClip) {
    const struct {
        const char* What;
        std::vector<MetafileRecord> Records;
        Kind What2;
        TClipMode Mode;
        TPointF Corner; // the clip path's third point, in the target's pixels
    } cases[] = {
        {"intersect",
         {Record(INTERSECTCLIPRECT, Box(10, 20, 30, 40))},
         Kind::Clip,
         TClipMode::Intersect,
         {30, 40}},
        {"exclude",
         {Record(EXCLUDECLIPRECT, Box(10, 20, 30, 40))},
         Kind::Clip,
         TClipMode::Difference,
         {30, 40}},
        {"mapped like the shapes",
         {Point(SETWINDOWORGEX, 5, 5), Record(INTERSECTCLIPRECT, Box(10, 20, 30, 40))},
         Kind::Clip,
         TClipMode::Intersect,
         {25, 35}},
        // Regions are in the recording device's pixels: 192 per inch here, so halved.
        {"region", {Region(5, {{10, 20, 30, 40}})}, Kind::Clip, TClipMode::Replace, {15, 20}},
        {"region, or", {Region(2, {{10, 20, 30, 40}})}, Kind::Clip, TClipMode::Union, {15, 20}},
        {"region, xor", {Region(3, {{10, 20, 30, 40}})}, Kind::Clip, TClipMode::Xor, {15, 20}},
        {"no region: no clip",
         {Record(EXTSELECTCLIPRGN, RecordParams().U32(0).U32(5))},
         Kind::ResetClip,
         TClipMode::Replace,
         {}},
        {"clip path",
         {Record(BEGINPATH), Record(RECTANGLE, Box(10, 20, 30, 40)), Record(ENDPATH),
          Value(SELECTCLIPPATH, 1)},
         Kind::Clip,
         TClipMode::Intersect,
         {30, 40}},
    };
    // Mode 5 replaces, 2 unites and 3 takes the exclusive-or; a region record without data resets
    // the clip instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EmfLayout layout;
        // 1920 device pixels with bounds to 191 make the recording device 192 pixels per inch, so
        // a region's (30, 40) becomes (15, 20).
        layout.DevicePixels[0] = layout.DevicePixels[1] = 1920;
        layout.Bounds[2] = layout.Bounds[3] = 191;
        auto records = c.Records;
        // Only region records skip the doubling mapping, since regions are device pixels; mapped
        // corners therefore come out unscaled, as (30, 40), or (25, 35) after a window origin of
        // 5.
        if (c.Records.front().Type != EXTSELECTCLIPRGN) {
            // Logical units are device pixels in text mode: scale them back to the target's.
            records.insert(records.begin(), {Value(SETMAPMODE, 8), Point(SETWINDOWEXTEX, 1, 1),
                                             Point(SETVIEWPORTEXTEX, 2, 2)});
        }
        const auto drawing = Drawing(PlayEmf(records, {0, 0, 96, 96}, layout));
        ASSERT_EQ(drawing.size(), 1u);
        EXPECT_EQ(drawing[0].What, c.What2);
        if (c.What2 == Kind::Clip) {
            EXPECT_EQ(drawing[0].ClipMode, c.Mode);
            EXPECT_TRUE(Near(drawing[0].Points[0][2], c.Corner));
        }
    }
}

TEST(EmfPlaybackTest, SavedStatesKeepTheClipOnTheCanvas) {
    const auto calls =
        PlayEmf({Record(SAVEDC), Record(INTERSECTCLIPRECT, Box(10, 20, 30, 40)), Record(SAVEDC),
                 Record(SAVEDC), Value(RESTOREDC, static_cast<std::uint32_t>(-2)),
                 Value(RESTOREDC, 1)})
            .Calls();
    std::vector<Kind> kinds;
    for (const auto& call : calls) {
        kinds.push_back(call.What);
    }
    // Four saves and four restores balance: RESTOREDC -2 pops two states in one record and
    // RESTOREDC 1 the rest, and the clip sits between the saves.
    EXPECT_EQ(kinds,
              (std::vector<Kind>{Kind::Save, Kind::Save, Kind::Clip, Kind::Save, Kind::Save,
                                 Kind::Restore, Kind::Restore, Kind::Restore, Kind::Restore}));
}

TEST(EmfPlaybackTest, PatternBrushesAndSourcelessBlocksPaint) {
    const auto file = WriteBmp24(2, 2, [](int x, int y) {
        return TColor{static_cast<std::uint8_t>((x + y) % 2 * 255), 0, 0};
    });
    const std::vector<std::uint8_t> info(file.begin() + 14, file.begin() + 54);
    const std::vector<std::uint8_t> bits(file.begin() + 54, file.end());
    RecordParams pattern;
    // Handle 2, usage 0, the info header at 32, the 8-byte head plus six 4-byte fields, then the
    // pixels.
    pattern.U32(2).U32(0).U32(32).U32(static_cast<std::uint32_t>(info.size()));
    pattern.U32(static_cast<std::uint32_t>(32 + info.size()))
        .U32(static_cast<std::uint32_t>(bits.size()))
        .Bytes(info)
        .Bytes(bits);
    // BITBLT without a source bitmap: destination (5, 6), 10 by 20, the raster word, an identity
    // transform, and sixteen zero bytes of bitmap offsets and sizes.
    auto blt = [](std::uint32_t rop) {
        RecordParams params = Box(0, 0, 0, 0);
        params.I32(5).I32(6).I32(10).I32(20).U32(rop).I32(0).I32(0);
        params.F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0).U32(0).Zeros(16);
        return Record(BITBLT, params);
    };
    // The pattern brush replaces the solid one before the rectangle; the first transfer fills with
    // it over (5, 6) to (15, 26).
    const auto fills = PlayEmf({Brush(1, 0, 255, 0, 0), Value(SELECTOBJECT, 1),
                                Record(CREATEDIBPATTERNBRUSHPT, pattern), Value(SELECTOBJECT, 2),
                                Record(RECTANGLE, Box(0, 0, 50, 50)), blt(0xF00021), blt(0x42),
                                blt(0xFF0062), blt(0x550009)})
                           .Fills();
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].Brush.BrushStyle, TBrush::Style::Pattern);
    ASSERT_TRUE(fills[0].Brush.Pattern);
    EXPECT_EQ(fills[0].Brush.Pattern->Width(), 2);
    EXPECT_EQ(fills[1].Brush.BrushStyle, TBrush::Style::Pattern); // with the brush
    EXPECT_FALSE(fills[1].Stroke);
    EXPECT_TRUE(Near(fills[1].Points[0][2], {15, 26}));
    EXPECT_EQ(fills[2].Brush.Color, (TColor{0, 0, 0}));       // black
    EXPECT_EQ(fills[3].Brush.Color, (TColor{255, 255, 255})); // white, and nothing for the rest
}

// gnuplot's monochrome brushes: a 1-bit pattern without a colour table (DIB_PAL_INDICES), whose
// 0 bits paint in the text colour and 1 bits in the background colour of the moment.
TEST(EmfPlaybackTest, MonochromeBrushesPaintInTheTextAndBackgroundColours) {
    RecordParams header; // 2 x 1 pixels, one bit each, no colour table
    // 2 by 1 pixels, one plane, one bit, no compression, 4 bytes of pixels, sixteen zero bytes.
    header.U32(40).I32(2).I32(1).U16(1).U16(1).U32(0).U32(4).Zeros(16);
    RecordParams brush;
    // Handle 1, usage 2, header at 32 and pixels at 72 = 32 + 40; the word 0x40 has first byte
    // 0100 0000, so pixel one's bit is 0 and pixel two's is 1.
    brush.U32(1).U32(2).U32(32).U32(40).U32(72).U32(4).Bytes(header.Data()).U32(0x40);
    // In the 0x00BBGGRR colour word 0xFF is red and 0xFF0000 blue; switching the text colour to
    // green changes only the second fill's 0 pixels, so the brush takes the colours current when
    // it paints.
    const auto fills =
        PlayEmf({Record(CREATEMONOBRUSH, brush), Value(SELECTOBJECT, 1), Value(SETTEXTCOLOR, 0xFF),
                 Value(SETBKCOLOR, 0xFF0000), Record(RECTANGLE, Box(0, 0, 5, 5)),
                 Value(SETTEXTCOLOR, 0xFF00), Record(RECTANGLE, Box(0, 0, 5, 5))})
            .Fills();
    ASSERT_EQ(fills.size(), 2u);
    const struct {
        TColor Zero, One;
    } expected[] = {{{255, 0, 0}, {0, 0, 255}}, {{0, 255, 0}, {0, 0, 255}}};
    for (std::size_t i = 0; i < fills.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& pattern = fills[i].Brush.Pattern;
        ASSERT_TRUE(pattern);
        TBitmap pixels = *pattern;
        pixels.SetPixelFormat(TPixelFormat::pf24bit);
        const std::uint8_t* row = pixels.ScanLine(0);
        EXPECT_EQ((TColor{row[2], row[1], row[0]}), expected[i].Zero); // the first pixel's bit is 0
        EXPECT_EQ((TColor{row[5], row[4], row[3]}), expected[i].One);
    }
}

// The block transfers that blend: AlphaBlend (114) and TransparentBlt (116), a 2 x 2 picture
// stretched onto 10 x 20 pixels at (5, 6).
MetafileRecord BlendBlt(std::uint32_t type, std::uint32_t blend,
                        const std::vector<std::uint8_t>& file) {
    const std::vector<std::uint8_t> info(file.begin() + 14, file.begin() + 54);
    const std::vector<std::uint8_t> bits(file.begin() + 54, file.end());
    // Destination (5, 6), 10 by 20, the blend word, source (0, 0), an identity transform, bitmap
    // offsets from 108, and source size 2 by 2.
    RecordParams params = Box(0, 0, 0, 0);
    params.I32(5).I32(6).I32(10).I32(20).U32(blend).I32(0).I32(0);
    params.F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0).U32(0);
    params.U32(108).U32(static_cast<std::uint32_t>(info.size()));
    params.U32(static_cast<std::uint32_t>(108 + info.size()))
        .U32(static_cast<std::uint32_t>(bits.size()));
    params.I32(2).I32(2).Bytes(info).Bytes(bits);
    return Record(type, params);
}

TEST(EmfPlaybackTest, PixelsGradientsAndBlendedBitmapsDraw) {
    const auto red = WriteBmp24(2, 2, [](int x, int) {
        return x == 0 ? TColor{255, 0, 0} : TColor{0, 0, 255};
    });
    RecordParams gradient = Box(0, 0, 0, 0);
    gradient.U32(2).U32(1).U32(0); // two vertices, one rectangle, horizontal
    // Each vertex is a point and four 16-bit colour values, red, green, blue, alpha; 0xFF00 shows
    // as 255.
    gradient.I32(0).I32(0).U16(0xFF00).U16(0).U16(0).U16(0);
    gradient.I32(40).I32(20).U16(0).U16(0).U16(0xFF00).U16(0);
    gradient.U32(0).U32(1);
    const auto canvas =
        PlayEmf({Record(15, RecordParams().I32(10).I32(20).Color(1, 2, 3)), Record(118, gradient),
                 BlendBlt(114, 0x01800000, red), BlendBlt(116, 0x00FF0000, red)});
    const auto fills = canvas.Fills();
    ASSERT_EQ(fills.size(), 1u); // the pixel: one device pixel in its colour
    EXPECT_TRUE(Near(fills[0].Points[0][0], {10, 20}));
    EXPECT_TRUE(Near(fills[0].Points[0][2], {11, 21}));
    EXPECT_EQ(fills[0].Brush.Color, (TColor{1, 2, 3}));

    const auto placed = canvas.CallsOf(Kind::DrawBitmap);
    ASSERT_EQ(placed.size(), 1u); // the gradient: red to blue across its rectangle
    EXPECT_EQ(Placed(placed[0]), (TRect{0, 0, 40, 20}));
    const std::uint8_t* run = placed[0].Bitmap->ScanLine(0);
    EXPECT_EQ((TColor{run[2], run[1], run[0]}), (TColor{255, 0, 0}));
    const std::uint8_t* last = run + 3 * (placed[0].Bitmap->Width() - 1);
    EXPECT_EQ((TColor{last[2], last[1], last[0]}), (TColor{0, 0, 255}));

    const auto blended = canvas.CallsOf(Kind::StretchDrawAlpha);
    ASSERT_EQ(blended.size(), 2u);
    for (const auto& call : blended) {
        EXPECT_EQ(call.Dest, (TRect{5, 6, 15, 26}));
    }
    // AlphaBlend with a constant alpha of 128; TransparentBlt clears the blue pixels.
    EXPECT_EQ(blended[0].Bitmap->ScanLine(0)[3], 128);
    EXPECT_EQ(blended[0].Bitmap->ScanLine(0)[4 + 3], 128);
    // Alpha is byte 3 of each 4-byte pixel: the red left pixel stays opaque, the blue right one
    // becomes 0.
    EXPECT_EQ(blended[1].Bitmap->ScanLine(0)[3], 255);
    EXPECT_EQ(blended[1].Bitmap->ScanLine(0)[4 + 3], 0);
}

TEST(EmfPlaybackTest, GradientTrianglesShadeFromTheirCornersColours) {
    RecordParams gradient = Box(0, 0, 0, 0);
    // Corners are red at (0, 0), green at (40, 0) and blue at (0, 40).
    gradient.U32(3).U32(1).U32(2); // three vertices, one triangle
    gradient.I32(0).I32(0).U16(0xFF00).U16(0).U16(0).U16(0);
    gradient.I32(40).I32(0).U16(0).U16(0xFF00).U16(0).U16(0);
    gradient.I32(0).I32(40).U16(0).U16(0).U16(0xFF00).U16(0);
    gradient.U32(0).U32(1).U32(2);
    const auto shaded = PlayEmf({Record(118, gradient)}).CallsOf(Kind::StretchDrawAlpha);
    ASSERT_EQ(shaded.size(), 1u);
    EXPECT_EQ(shaded[0].Dest, (TRect{0, 0, 40, 40}));
    const TBitmap& bitmap = *shaded[0].Bitmap;
    ASSERT_EQ(bitmap.Width(), 40);
    ASSERT_EQ(bitmap.Height(), 40);
    auto at = [&](int x, int y) { return bitmap.ScanLine(y) + 4 * x; };
    // Colours come from pixel centres: at (10, 10), centre (10.5, 10.5), red weighs 1 - 21 / 40 =
    // 0.475, about 121, and green and blue 10.5 / 40, about 67; (39, 39), whose centre coordinates
    // sum to 79, lies outside and stays transparent.
    const struct {
        int X, Y;
        int Blue, Green, Red, Alpha;
    } pixels[] = {
        {0, 0, 3, 3, 249, 255},     // the red corner
        {38, 0, 3, 245, 6, 255},    // near the green one
        {0, 38, 245, 3, 6, 255},    // near the blue one
        {10, 10, 67, 67, 121, 255}, // inside, mixed
        {39, 39, 0, 0, 0, 0},       // outside the triangle
    };
    for (const auto& p : pixels) {
        const std::uint8_t* pixel = at(p.X, p.Y);
        EXPECT_NEAR(pixel[0], p.Blue, 2) << p.X << ", " << p.Y;
        EXPECT_NEAR(pixel[1], p.Green, 2) << p.X << ", " << p.Y;
        EXPECT_NEAR(pixel[2], p.Red, 2) << p.X << ", " << p.Y;
        EXPECT_EQ(pixel[3], p.Alpha) << p.X << ", " << p.Y;
    }
}

// A 1-bit bitmap file of 2 x 2 pixels whose 1 bits are the left column.
std::vector<std::uint8_t> LeftColumnMask() {
    RecordParams file;
    // 'BM', file size 70, reserved, pixels at 62 = 14 + 40 + 8 for two palette entries.
    file.U16(0x4D42).U32(62 + 8).U32(0).U32(62);
    // 2 by 2, one bit, 8 bytes of pixels, two colours used; the palette is black then white.
    file.U32(40).I32(2).I32(2).U16(1).U16(1).U32(0).U32(8).I32(0).I32(0).U32(2).U32(0);
    file.U32(0x00000000).U32(0x00FFFFFF);
    // One 4-byte word per row whose top bit, the left pixel, is set.
    file.U32(0x80).U32(0x80);
    return file.Data();
}

TEST(EmfPlaybackTest, MaskAndParallelogramTransfersDrawTheirBitmap) {
    const auto source = WriteBmp24(2, 2, [](int x, int) {
        return x == 0 ? TColor{255, 0, 0} : TColor{0, 0, 255};
    });
    // Cuts a BMP file after its 14-byte file header into the info part, palette included, and the
    // pixels from bitsAt on.
    auto split = [](const std::vector<std::uint8_t>& file, std::size_t bitsAt) {
        return std::pair{std::vector<std::uint8_t>(file.begin() + 14, file.begin() + bitsAt),
                         std::vector<std::uint8_t>(file.begin() + bitsAt, file.end())};
    };
    const auto [info, bits] = split(source, 54);
    const auto [maskInfo, maskBits] = split(LeftColumnMask(), 62);
    const auto size = [](const std::vector<std::uint8_t>& v) {
        return static_cast<std::uint32_t>(v.size());
    };
    // MASKBLT: the source where the mask's bits are 1, the destination left where they are 0.
    RecordParams mask = Box(0, 0, 0, 0);
    mask.I32(10).I32(20).I32(2).I32(2).U32(0xAACC0020).I32(0).I32(0);
    mask.F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0).U32(0);
    // Source at 128, the 8-byte head plus 120 bytes of fixed fields; the mask follows the source's
    // pixels.
    const std::uint32_t sourceAt = 128;
    const std::uint32_t maskAt = sourceAt + size(info) + size(bits);
    mask.U32(sourceAt).U32(size(info)).U32(sourceAt + size(info)).U32(size(bits));
    mask.I32(0).I32(0).U32(0).U32(maskAt).U32(size(maskInfo));
    mask.U32(maskAt + size(maskInfo)).U32(size(maskBits));
    mask.Bytes(info).Bytes(bits).Bytes(maskInfo).Bytes(maskBits);
    // PLGBLT: onto a parallelogram, here the bitmap turned a quarter.
    RecordParams turned = Box(0, 0, 0, 0);
    // Corners top-left (50, 50), top-right (50, 70), bottom-left (30, 50): the top edge points
    // down the page.
    turned.I32(50).I32(50).I32(50).I32(70).I32(30).I32(50);
    turned.I32(0).I32(0).I32(2).I32(2);
    turned.F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0).U32(0);
    // Bitmap at 140, the head plus 132 bytes of fixed fields; the zero mask fields leave it
    // without a mask.
    turned.U32(140).U32(size(info)).U32(140 + size(info)).U32(size(bits));
    turned.I32(0).I32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    turned.Bytes(info).Bytes(bits);
    const auto canvas = PlayEmf({Record(98, mask), Record(79, turned)});

    const auto masked = canvas.CallsOf(Kind::StretchDrawAlpha);
    ASSERT_EQ(masked.size(), 1u);
    // The masked result is drawn with alpha: the left column, whose mask bits are 1, opaque red,
    // the right one transparent.
    EXPECT_EQ(masked[0].Dest, (TRect{10, 20, 12, 22}));
    for (int y = 0; y < 2; ++y) {
        const std::uint8_t* row = masked[0].Bitmap->ScanLine(y);
        EXPECT_EQ(row[2], 255); // red, drawn
        EXPECT_EQ(row[3], 255);
        EXPECT_EQ(row[4 + 3], 0); // blue, masked out
    }
    const auto placed = canvas.CallsOf(Kind::DrawBitmap);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(Near(placed[0].Corners[0], {50, 50}));
    EXPECT_TRUE(Near(placed[0].Corners[1], {50, 70}));
    EXPECT_TRUE(Near(placed[0].Corners[2], {30, 50}));
}

TEST(EmfPlaybackTest, SmallAndPolyTextRecordsDrawTheirStrings) {
    RecordParams small; // 8-bit characters, no rectangle
    // Point (5, 6), two characters, options, graphics mode 1, scales of 1, then the bytes.
    small.I32(5).I32(6).U32(2).U32(0x100 | 0x200).U32(1).F32(1).F32(1).Bytes({'H', 'i'});
    RecordParams poly = Box(0, 0, 0, 0);
    poly.U32(1).F32(1).F32(1).U32(2);
    const std::u16string strings[] = {u"ab", u"cd"};
    for (std::uint32_t i = 0; i < 2; ++i) {
        // Two 40-byte text entries: reference point, two characters, string offset, zero options,
        // zero rectangle, no advances; strings start at 40 + 2 * 40 = 120, the second 4 bytes on.
        poly.I32(10).I32(static_cast<std::int32_t>(10 + 10 * i)).U32(2);
        poly.U32(40 + 2 * 40 + 4 * i).U32(0).Zeros(16).U32(0);
    }
    poly.Bytes(Utf16Le(strings[0])).Bytes(Utf16Le(strings[1]));
    const auto texts = PlayEmf({Record(108, small), Record(97, poly)}).CallsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].Text, "Hi");
    EXPECT_TRUE(Near(texts[0].Origin, {5, 6}));
    EXPECT_EQ(texts[1].Text, "ab");
    EXPECT_EQ(texts[2].Text, "cd");
    EXPECT_TRUE(Near(texts[2].Origin, {10, 20}));
}

TEST(EmfPlaybackTest, PolyDrawAndAngleArcContinueFromTheCurrentPosition) {
    RecordParams polyDraw = Box(0, 0, 0, 0);
    // Type bytes 2, 6 and 2 | 1: a line to (10, 0), a move to (10, 10), a line to (30, 30) closing
    // its figure; the types pad to four bytes.
    polyDraw.U32(3).I32(10).I32(0).I32(10).I32(10).I32(30).I32(30).Bytes({2, 6, 2 | 1}).Zeros(1);
    RecordParams angleArc;
    // Centre (50, 50), radius 10, start angle 0, sweep 90 degrees.
    angleArc.I32(50).I32(50).U32(10).F32(0).F32(90);
    const auto lines = Lines(PlayEmf({Point(MOVETOEX, 0, 0), Record(56, polyDraw),
                                      Point(MOVETOEX, 40, 50), Record(41, angleArc)}));
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].Points.size(), 2u); // two figures: the line, then from the move on
    EXPECT_TRUE(Near(lines[0].Points[0].back(), {10, 0}));
    EXPECT_TRUE(Near(lines[0].Points[1].front(), {10, 10}));
    EXPECT_TRUE(lines[0].Closed[1]);
    // From (40, 50) to the arc's start (60, 50), a quarter round to its end (50, 40).
    EXPECT_TRUE(Near(lines[1].Points[0].front(), {40, 50}));
    EXPECT_TRUE(Near(lines[1].Points[0][1], {60, 50}));
    EXPECT_TRUE(Near(lines[1].Points[0].back(), {50, 40}, 1e-3));
}

TEST(EmfPlaybackTest, MixesFollowTheRasterOperation) {
    // SETROP2 7 mixes by exclusive-or, 11 leaves the destination as it is, 1 paints black whatever
    // the brush, 13 paints with the brush.
    const auto fills = PlayEmf({Brush(1, 0, 10, 20, 30), Value(SELECTOBJECT, 1), Value(SETROP2, 7),
                                Record(RECTANGLE, Box(0, 0, 5, 5)), Value(SETROP2, 11),
                                Record(RECTANGLE, Box(0, 0, 5, 5)), Value(SETROP2, 1),
                                Record(RECTANGLE, Box(0, 0, 5, 5)), Value(SETROP2, 13),
                                Record(RECTANGLE, Box(0, 0, 5, 5))})
                           .Fills();
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].Mix, TMix::Xor);
    EXPECT_EQ(fills[1].Mix, TMix::Nop);
    EXPECT_EQ(fills[2].Mix, TMix::Copy);
    EXPECT_EQ(fills[2].Brush.Color, (TColor{0, 0, 0}));
    EXPECT_EQ(fills[3].Brush.Color, (TColor{10, 20, 30}));
}

// Window and viewport changes, a scaled window and a world transform all on one point.
TEST(EmfPlaybackTest, MappingModesCombineWithTheWorldTransform) {
    const auto fills =
        PlayEmf({Value(SETMAPMODE, 8), Point(SETWINDOWORGEX, 100, 100),
                 Point(SETWINDOWEXTEX, 400, 400), Point(SETVIEWPORTEXTEX, 96, 96),
                 Point(SETVIEWPORTORGEX, 10, 0),
                 Record(SCALEWINDOWEXTEX, RecordParams().I32(1).I32(2).I32(1).I32(2)),
                 XForm(SETWORLDTRANSFORM, {2, 0, 0, 2, 50, 0}), Brush(1, 0, 0, 128, 0),
                 Value(SELECTOBJECT, 1), Pen(2, 0, 1, 0, 0, 0), Value(SELECTOBJECT, 2),
                 Record(RECTANGLE, Box(50, 50, 60, 60))})
            .Fills();
    ASSERT_EQ(fills.size(), 1u);
    // World: (150, 100); window 200 wide from 100 onto 96 pixels from 10.
    EXPECT_TRUE(Near(fills[0].Points[0][0], {10 + 50 * 0.48, 0}));
    EXPECT_TRUE(Near(fills[0].Points[0][2], {10 + 70 * 0.48, 20 * 0.48}));
    EXPECT_EQ(fills[0].Brush.Color, (TColor{0, 128, 0}));
    EXPECT_NEAR(fills[0].Pen.Width, 1, 1e-9);
}

// Two lines around one odd record: how many of them are drawn. A record whose size is sound is
// passed over whatever it holds; only a size that cannot be trusted ends the picture.
TEST(EmfPlaybackTest, DamagedRecordsAreSkippedAndUnsoundSizesEndThePicture) {
    const auto file = WriteBmp24(2, 2, [](int, int) { return TColor{1, 2, 3}; });
    auto badDib = StretchDib(0, 0, 10, 10, file);
    // Keeps the first 40 parameter bytes (bounds, destination, source) and puts the info header at
    // offset 4000, far past the record's end.
    badDib.Params = RecordParams()
                        .Bytes(std::vector<std::uint8_t>(badDib.Params.Data().begin(),
                                                         badDib.Params.Data().begin() + 40))
                        .U32(4000)
                        .U32(40)
                        .U32(0)
                        .U32(0)
                        .U32(0)
                        .U32(0)
                        .I32(10)
                        .I32(10);
    // A braced record's third value is its stated size: 0, 4 or near 2^31 ends play after the
    // first line, as does end-of-file; a point count of 0x40000000 at 8 bytes is 2^33, which wraps
    // 32 bits; such records, and the rest, are skipped.
    const struct {
        const char* What;
        MetafileRecord Odd;
        std::size_t Lines;
    } cases[] = {
        {"unknown type", Record(200, RecordParams().U32(1).U32(2)), 2},
        {"end of file", Record(EOF_RECORD, RecordParams().U32(0).U32(0).U32(20)), 1},
        {"size zero", {LINETO, RecordParams().I32(1).I32(1), 0u}, 1},
        {"size below a record header", {LINETO, RecordParams().I32(1).I32(1), 4u}, 1},
        {"size past the end", {LINETO, RecordParams().I32(1).I32(1), 0x7FFFFFF0u}, 1},
        {"field past the record", Record(LINETO, RecordParams().I32(1)), 2},
        {"text record too short for its fields", Record(EXTTEXTOUTA, RecordParams().U32(1)), 2},
        {"point count past the record",
         Record(POLYLINE, Box(0, 0, 0, 0).U32(0x40000000).I32(1).I32(1)), 2},
        {"polygon count past the record",
         Record(POLYPOLYGON, Box(0, 0, 0, 0).U32(0x40000000).U32(1).U32(1)), 2},
        {"characters past the record",
         [] {
             RecordParams params = Box(0, 0, 0, 0);
             params.U32(1)
                 .F32(1)
                 .F32(1)
                 .I32(1)
                 .I32(1)
                 .U32(50)
                 .U32(76)
                 .U32(0)
                 .Zeros(16)
                 .U32(0)
                 .Zeros(8);
             return Record(EXTTEXTOUTW, params);
         }(),
         2},
        {"text offset past the record",
         [] {
             RecordParams params = Box(0, 0, 0, 0);
             params.U32(1)
                 .F32(1)
                 .F32(1)
                 .I32(1)
                 .I32(1)
                 .U32(3)
                 .U32(5000)
                 .U32(0)
                 .Zeros(16)
                 .U32(0)
                 .Zeros(8);
             return Record(EXTTEXTOUTW, params);
         }(),
         2},
        {"bitmap outside the record", badDib, 2},
        {"huge object index", Value(SELECTOBJECT, 0x7FFFFFFF), 2},
    };
    // Besides the line count, no odd record may produce text or a bitmap.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto canvas = PlayEmf({Point(LINETO, 10, 10), c.Odd, Point(LINETO, 20, 20)});
        EXPECT_EQ(Lines(canvas).size(), c.Lines);
        EXPECT_TRUE(canvas.CallsOf(Kind::TextOut).empty());
        EXPECT_TRUE(canvas.CallsOf(Kind::DrawBitmap).empty());
    }
}

} // namespace
} // namespace quarnel::emf
