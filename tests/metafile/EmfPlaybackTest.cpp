// Playing enhanced metafiles: mapping, objects, shapes, text, bitmaps and damaged records.
#include "tests/metafile/MetafileTestTools.h"
#include "tests/support/BmpWriter.h"

#include <functional>

namespace quarnel::emf {
namespace {

using namespace test;
using Kind = CanvasCall::Kind;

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
};
constexpr std::uint32_t kStock = 0x80000000;

MetafileRecord Point(std::uint32_t type, int x, int y) {
    return Record(type, RecordParams().I32(x).I32(y));
}
MetafileRecord Value(std::uint32_t type, std::uint32_t value) {
    return Record(type, RecordParams().U32(value));
}
RecordParams Box(int left, int top, int right, int bottom) {
    return RecordParams().I32(left).I32(top).I32(right).I32(bottom);
}
MetafileRecord Pen(std::uint32_t handle, std::uint32_t style, int width, std::uint8_t red,
                   std::uint8_t green, std::uint8_t blue) {
    return Record(CREATEPEN,
                  RecordParams().U32(handle).U32(style).I32(width).I32(0).Color(red, green, blue));
}
MetafileRecord Brush(std::uint32_t handle, std::uint32_t style, std::uint8_t red,
                     std::uint8_t green, std::uint8_t blue, std::uint32_t hatch = 0) {
    return Record(CREATEBRUSHINDIRECT,
                  RecordParams().U32(handle).U32(style).Color(red, green, blue).U32(hatch));
}
MetafileRecord Poly(std::uint32_t type, const std::vector<int>& xy, bool small = false) {
    RecordParams params = Box(0, 0, 0, 0);
    params.U32(static_cast<std::uint32_t>(xy.size() / 2));
    for (const int v : xy) {
        small ? params.I16(v) : params.I32(v);
    }
    return Record(type, params);
}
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

RecordingCanvas PlayEmf(const std::vector<MetafileRecord>& records, TRect target = {0, 0, 96, 96},
                        EmfLayout layout = {}) {
    layout.Records = records;
    return Play(WriteEmf(layout), target);
}

std::vector<CanvasCall> Lines(const RecordingCanvas& canvas) {
    return canvas.CallsOf(Kind::Polyline);
}

TEST(EmfPlaybackTest, MapsLogicalPointsThroughMapModeWindowAndViewport) {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<MetafileRecord> records = c.Setup;
        records.push_back(
            Point(MOVETOEX, static_cast<int>(c.Logical.X), static_cast<int>(c.Logical.Y)));
        records.push_back(
            Point(LINETO, static_cast<int>(c.Logical.X), static_cast<int>(c.Logical.Y)));
        const auto lines = Lines(PlayEmf(records, c.Target));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(Near(lines[0].Points[0][1], c.Expected));
    }
}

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
    const auto polygons = canvas.CallsOf(Kind::PolyPolygon);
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
    EXPECT_FALSE(first.Winding);

    EXPECT_TRUE(polygons[1].Winding);
    EXPECT_EQ(polygons[1].Brush.BrushStyle, TBrush::Style::Hatched);
    EXPECT_EQ(polygons[1].Brush.Hatch, 3);

    EXPECT_EQ(polygons[2].Brush.BrushStyle, TBrush::Style::Null);
    EXPECT_EQ(polygons[2].Pen.Color, (TColor{0, 0, 0}));
    EXPECT_EQ(polygons[2].Pen.PenStyle, TPen::Style::Solid);
}

TEST(EmfPlaybackTest, PensKeepTheirStyleAndScaleTheirWidth) {
    const struct {
        const char* What;
        std::vector<MetafileRecord> Setup;
        TPen::Style Style;
        double Width;
    } cases[] = {
        {"default", {}, TPen::Style::Solid, 1},
        {"dashed", {Pen(1, 1, 2, 0, 0, 0)}, TPen::Style::Dash, 2},
        {"dotted", {Pen(1, 2, 2, 0, 0, 0)}, TPen::Style::Dot, 2},
        {"dash dot", {Pen(1, 3, 2, 0, 0, 0)}, TPen::Style::DashDot, 2},
        {"dash dot dot", {Pen(1, 4, 2, 0, 0, 0)}, TPen::Style::DashDotDot, 2},
        {"inside frame", {Pen(1, 6, 2, 0, 0, 0)}, TPen::Style::Solid, 2},
        {"zero width is one pixel", {Pen(1, 0, 0, 0, 0, 0)}, TPen::Style::Solid, 1},
        {"scaled with the mapping",
         {Value(SETMAPMODE, 8), Point(SETWINDOWEXTEX, 1000, 1000), Point(SETVIEWPORTEXTEX, 96, 96),
          Pen(1, 0, 100, 0, 0, 0)},
         TPen::Style::Solid,
         9.6},
        {"geometric extended pen",
         {Record(EXTCREATEPEN,
                 RecordParams().U32(1).Zeros(16).U32(0x10000).U32(5).U32(0).Color(0, 9, 0))},
         TPen::Style::Solid,
         5},
        {"cosmetic extended pen",
         {Record(EXTCREATEPEN,
                 RecordParams().U32(1).Zeros(16).U32(0x2).U32(5).U32(0).Color(0, 9, 0))},
         TPen::Style::Dot,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<MetafileRecord> records = c.Setup;
        records.push_back(Value(SELECTOBJECT, 1));
        records.push_back(Point(LINETO, 10, 10));
        const auto lines = Lines(PlayEmf(records));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Pen.PenStyle, c.Style);
        EXPECT_NEAR(lines[0].Pen.Width, c.Width, 1e-9);
    }
}

TEST(EmfPlaybackTest, NullPensDrawNoLines) {
    const std::vector<MetafileRecord> nullPens[] = {
        {Value(SELECTOBJECT, kStock | 8)},
        {Pen(1, 5, 1, 0, 0, 0), Value(SELECTOBJECT, 1)},
        {Record(EXTCREATEPEN, RecordParams().U32(1).Zeros(16).U32(0).U32(1).U32(1).Color(0, 0, 0)),
         Value(SELECTOBJECT, 1)},
    };
    for (auto records : nullPens) {
        records.push_back(Point(LINETO, 10, 10));
        EXPECT_TRUE(PlayEmf(records).Calls().empty());
    }
}

TEST(EmfPlaybackTest, MissingDeletedAndOutOfRangeObjectsAreIgnored) {
    EmfLayout layout;
    layout.Handles = 4;
    const auto lines = Lines(PlayEmf(
        {
            Pen(1, 0, 1, 255, 0, 0),
            Value(SELECTOBJECT, 1),
            Pen(2, 0, 1, 0, 255, 0),
            Value(DELETEOBJECT, 2),
            Value(SELECTOBJECT, 2), // deleted
            Pen(9, 0, 1, 0, 0, 255),
            Value(SELECTOBJECT, 9), // past the table
            Value(SELECTOBJECT, 3),
            Value(SELECTOBJECT, kStock | 99), // never made, no such stock
            Value(DELETEOBJECT, 1),
            Value(DELETEOBJECT, 70000), // the selected one stays
            Point(LINETO, 10, 10),
        },
        {0, 0, 96, 96}, layout));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Pen.Color, (TColor{255, 0, 0}));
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
        Kind Drawn;
    } pairs[] = {{POLYGON, POLYGON16, Kind::PolyPolygon}, {POLYLINE, POLYLINE16, Kind::Polyline}};
    for (const auto& pair : pairs) {
        const auto full = PlayEmf({Poly(pair.Full, xy)}).CallsOf(pair.Drawn);
        const auto small = PlayEmf({Poly(pair.Small, xy, true)}).CallsOf(pair.Drawn);
        ASSERT_EQ(full.size(), 1u);
        ASSERT_EQ(small.size(), 1u);
        ASSERT_EQ(full[0].Points[0].size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(Near(full[0].Points[0][i], {double(xy[2 * i]), double(xy[2 * i + 1])}));
            EXPECT_TRUE(Near(small[0].Points[0][i], full[0].Points[0][i]));
        }
    }
}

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
    const std::vector<int> xy{0, 0, 10, 0, 10, 10, 20, 20, 30, 20, 30, 30, 20, 30};
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small);
        const auto polygons =
            PlayEmf({PolyPoly(small ? POLYPOLYGON16 : POLYPOLYGON, {3, 4}, xy, small)})
                .CallsOf(Kind::PolyPolygon);
        ASSERT_EQ(polygons.size(), 1u);
        ASSERT_EQ(polygons[0].Points.size(), 2u);
        EXPECT_EQ(polygons[0].Points[0].size(), 3u);
        EXPECT_EQ(polygons[0].Points[1].size(), 4u);
        EXPECT_TRUE(Near(polygons[0].Points[1][3], {20, 30}));
    }
    const auto lines = Lines(PlayEmf({PolyPoly(POLYPOLYLINE, {2, 5}, xy, false)}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].Points[0].size(), 5u);
    // Counts that need more points than the record holds draw nothing.
    EXPECT_TRUE(PlayEmf({PolyPoly(POLYPOLYGON, {3, 5}, xy, false)}).Calls().empty());
}

TEST(EmfPlaybackTest, LinesToContinueFromTheCurrentPosition) {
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
    EXPECT_GT(points.size(), 8u);
}

double EllipseValue(TPointF p, double cx, double cy, double rx, double ry) {
    return (p.X - cx) * (p.X - cx) / (rx * rx) + (p.Y - cy) * (p.Y - cy) / (ry * ry);
}

TEST(EmfPlaybackTest, EllipsesAndRoundRectanglesAreFlattened) {
    const auto ellipse = PlayEmf({Record(ELLIPSE, Box(10, 20, 90, 60))}).CallsOf(Kind::PolyPolygon);
    ASSERT_EQ(ellipse.size(), 1u);
    EXPECT_GE(ellipse[0].Points[0].size(), 32u);
    for (const TPointF& p : ellipse[0].Points[0]) {
        EXPECT_NEAR(EllipseValue(p, 50, 40, 40, 20), 1, 1e-9);
    }

    const auto round = PlayEmf({Record(ROUNDRECT, Box(10, 10, 90, 50).I32(20).I32(10))})
                           .CallsOf(Kind::PolyPolygon);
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
            EXPECT_NEAR(EllipseValue(p, cx, cy, 10, 5), 1, 1e-9);
        }
    }
    EXPECT_NEAR(left, 10, 1e-9);
    EXPECT_NEAR(right, 90, 1e-9);
    EXPECT_NEAR(top, 10, 1e-9);
    EXPECT_NEAR(bottom, 50, 1e-9);
}

MetafileRecord ArcRecord(std::uint32_t type) {
    // From the rightmost point to the top one of the circle in (10, 10, 90, 90).
    return Record(type, Box(10, 10, 90, 90).I32(200).I32(50).I32(50).I32(-100));
}

TEST(EmfPlaybackTest, ArcsRunCounterClockwiseUnlessToldOtherwise) {
    const auto ccw = Lines(PlayEmf({ArcRecord(ARC)}));
    ASSERT_EQ(ccw.size(), 1u);
    const auto& shortWay = ccw[0].Points[0];
    EXPECT_TRUE(Near(shortWay.front(), {90, 50}, 1e-9));
    EXPECT_TRUE(Near(shortWay.back(), {50, 10}, 1e-9));
    for (const TPointF& p : shortWay) {
        EXPECT_GE(p.X, 50 - 1e-9);
        EXPECT_LE(p.Y, 50 + 1e-9);
        EXPECT_NEAR(EllipseValue(p, 50, 50, 40, 40), 1, 1e-9);
    }

    const auto cw = Lines(PlayEmf({Value(SETARCDIRECTION, 2), ArcRecord(ARC)}));
    ASSERT_EQ(cw.size(), 1u);
    const auto& longWay = cw[0].Points[0];
    EXPECT_TRUE(Near(longWay.front(), {90, 50}, 1e-9));
    EXPECT_TRUE(Near(longWay.back(), {50, 10}, 1e-9));
    EXPECT_TRUE(std::any_of(longWay.begin(), longWay.end(), [](TPointF p) { return p.Y > 85; }));
    EXPECT_GT(longWay.size(), shortWay.size());
}

TEST(EmfPlaybackTest, PiesCloseAtTheCentreAndChordsAcross) {
    const auto pie = PlayEmf({ArcRecord(PIE)}).CallsOf(Kind::PolyPolygon);
    ASSERT_EQ(pie.size(), 1u);
    EXPECT_TRUE(Near(pie[0].Points[0].back(), {50, 50}));
    const auto chord = PlayEmf({ArcRecord(CHORD)}).CallsOf(Kind::PolyPolygon);
    ASSERT_EQ(chord.size(), 1u);
    EXPECT_TRUE(Near(chord[0].Points[0].front(), {90, 50}, 1e-9));
    EXPECT_TRUE(Near(chord[0].Points[0].back(), {50, 10}, 1e-9));

    const auto arcTo =
        Lines(PlayEmf({Point(MOVETOEX, 0, 0), ArcRecord(ARCTO), Point(LINETO, 0, 0)}));
    ASSERT_EQ(arcTo.size(), 2u);
    EXPECT_TRUE(Near(arcTo[0].Points[0][0], {0, 0}));
    EXPECT_TRUE(Near(arcTo[0].Points[0][1], {90, 50}, 1e-9));
    EXPECT_TRUE(Near(arcTo[1].Points[0][0], {50, 10}, 1e-9));
}

MetafileRecord TextW(int x, int y, const std::u16string& text, std::uint32_t options = 0,
                     RecordParams box = Box(0, 0, 0, 0)) {
    RecordParams params = Box(0, 0, 0, 0);
    params.U32(1).F32(1).F32(1).I32(x).I32(y).U32(static_cast<std::uint32_t>(text.size()));
    params.U32(76).U32(options).Bytes(box.Data()).U32(0).Bytes(Utf16Le(text));
    return Record(EXTTEXTOUTW, params);
}

TEST(EmfPlaybackTest, TextKeepsItsFontColoursAndCharacters) {
    RecordParams font;
    font.U32(3).I32(-12).I32(0).I32(900).I32(0).I32(700).U8(1).U8(0).U8(1).Zeros(5);
    font.Bytes(Utf16Le(u"Arial")).Zeros(64 - 10);
    RecordParams ansi = Box(0, 0, 0, 0);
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
    const auto texts = canvas.CallsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Text, "Ol\u00e1 \U0001F600");
    EXPECT_TRUE(Near(texts[0].Origin, {5, 6}));
    EXPECT_EQ(texts[0].Font.Face, "Arial");
    EXPECT_DOUBLE_EQ(texts[0].Font.Height, 12);
    EXPECT_EQ(texts[0].Font.Weight, 700);
    EXPECT_TRUE(texts[0].Font.Italic);
    EXPECT_FALSE(texts[0].Font.Underline);
    EXPECT_TRUE(texts[0].Font.StrikeOut);
    EXPECT_DOUBLE_EQ(texts[0].Font.AngleDegrees, 90);
    EXPECT_EQ(texts[0].TextColor, (TColor{0, 128, 0}));
    EXPECT_TRUE(texts[0].OpaqueBackground);
    EXPECT_EQ(texts[0].BackColor, (TColor{1, 2, 3}));
    EXPECT_EQ(texts[1].Text, "Caf\u00e9\u20ac");
    EXPECT_FALSE(texts[1].OpaqueBackground);
}

TEST(EmfPlaybackTest, OpaqueTextFillsItsRectangleWithTheBackground) {
    const auto canvas =
        PlayEmf({Record(SETBKCOLOR, RecordParams().Color(200, 100, 50)), Value(SETBKMODE, 1),
                 TextW(5, 6, u"a", 2, Box(1, 2, 30, 20)), TextW(5, 6, u"b", 4, Box(1, 2, 30, 20)),
                 TextW(5, 6, u"c", 2, Box(0, 0, 0, 0))});
    ASSERT_EQ(canvas.Calls().size(), 4u);
    const CanvasCall& fill = canvas.Calls()[0];
    ASSERT_EQ(fill.What, Kind::PolyPolygon);
    EXPECT_EQ(fill.Brush.Color, (TColor{200, 100, 50}));
    EXPECT_EQ(fill.Brush.BrushStyle, TBrush::Style::Solid);
    EXPECT_EQ(fill.Pen.PenStyle, TPen::Style::Null);
    EXPECT_TRUE(Near(fill.Points[0][0], {1, 2}));
    EXPECT_TRUE(Near(fill.Points[0][2], {30, 20}));
    EXPECT_EQ(canvas.Calls()[1].Text, "a");
    EXPECT_EQ(canvas.Calls()[2].Text, "b"); // clipped only
    EXPECT_EQ(canvas.Calls()[3].Text, "c"); // an empty rectangle
}

TEST(EmfPlaybackTest, TextAlignmentMovesTheCellAboveTheReference) {
    const std::pair<std::uint32_t, double> cases[] = {{0, 6}, {8, 6 - 12}, {24, 6 - 12 * 0.8}};
    RecordParams font;
    font.U32(1).I32(12).Zeros(12).I32(400).Zeros(8).Zeros(64);
    for (const auto& [align, top] : cases) {
        SCOPED_TRACE(align);
        const auto texts = PlayEmf({Record(EXTCREATEFONTINDIRECTW, font), Value(SELECTOBJECT, 1),
                                    Value(SETTEXTALIGN, align), TextW(5, 6, u"x")})
                               .CallsOf(Kind::TextOut);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NEAR(texts[0].Origin.Y, top, 1e-9);
    }
}

MetafileRecord StretchDib(int x, int y, int width, int height,
                          const std::vector<std::uint8_t>& file,
                          std::vector<int> source = {0, 0, 2, 2}) {
    const std::vector<std::uint8_t> info(file.begin() + 14, file.begin() + 54);
    const std::vector<std::uint8_t> bits(file.begin() + 54, file.end());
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
    const auto canvas = PlayEmf({Point(SETWINDOWORGEX, 10, 0), StretchDib(20, 20, 40, 30, file),
                                 StretchDib(60, 60, -20, -10, file)});
    const auto drawn = canvas.CallsOf(Kind::StretchDraw);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].Dest, (TRect{10, 20, 50, 50}));
    ASSERT_EQ(drawn[0].Bitmap->Width(), 2);
    const std::uint8_t* topRow = drawn[0].Bitmap->ScanLine(0);
    EXPECT_EQ(topRow[3 + 2], 255);                   // red of (1, 0)
    EXPECT_EQ(drawn[0].Bitmap->ScanLine(1)[1], 255); // green of (0, 1)
    EXPECT_EQ(drawn[1].Dest, (TRect{30, 50, 50, 60}));
}

// Blue levels tell the columns apart, green ones the rows.
TColor Cell(int x, int y) {
    return {0, static_cast<std::uint8_t>(100 + y), static_cast<std::uint8_t>(10 + x)};
}

// The drawn bitmap's cells, as (column, row) of the original picture.
std::vector<std::pair<int, int>> CellsOf(const TBitmap& bitmap) {
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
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
            PlayEmf({StretchDib(0, 0, 10, 10, c.File, c.Source)}).CallsOf(Kind::StretchDraw);
        if (c.Drawn.empty()) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(CellsOf(*drawn[0].Bitmap), c.Drawn);
        EXPECT_EQ(drawn[0].Dest, (TRect{0, 0, 10, 10}));
    }
}

TEST(EmfPlaybackTest, BlockTransfersTakeTheirSourceFromTheTop) {
    const auto file = WriteBmp24(4, 3, Cell);
    const std::vector<std::uint8_t> info(file.begin() + 14, file.begin() + 54);
    const std::vector<std::uint8_t> bits(file.begin() + 54, file.end());
    // Destination (5, 5) 2 x 1 from source (1, 0); a stretching one names its source size, 1 x 2.
    for (const bool stretch : {false, true}) {
        SCOPED_TRACE(stretch);
        const std::uint32_t fixed = stretch ? 108 : 100;
        RecordParams params = Box(0, 0, 0, 0);
        params.I32(5).I32(5).I32(2).I32(1).U32(0xCC0020).I32(1).I32(0);
        params.F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0).U32(0);
        params.U32(fixed).U32(static_cast<std::uint32_t>(info.size()));
        params.U32(fixed + static_cast<std::uint32_t>(info.size()))
            .U32(static_cast<std::uint32_t>(bits.size()));
        if (stretch) {
            params.I32(1).I32(2);
        }
        params.Bytes(info).Bytes(bits);
        const auto drawn = PlayEmf({Record(stretch ? 77 : 76, params)}).CallsOf(Kind::StretchDraw);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].Dest, (TRect{5, 5, 7, 6}));
        EXPECT_EQ(CellsOf(*drawn[0].Bitmap),
                  stretch ? (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}})
                          : (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}));
    }
}

// Two lines around one odd record: how many of them are drawn.
TEST(EmfPlaybackTest, DamagedRecordsStopThePlaybackAndUnknownOnesAreSkipped) {
    const auto file = WriteBmp24(2, 2, [](int, int) { return TColor{1, 2, 3}; });
    auto badDib = StretchDib(0, 0, 10, 10, file);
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
        {"field past the record", {LINETO, RecordParams().I32(1).I32(1), 12u}, 1},
        {"point count past the record",
         Record(POLYLINE, Box(0, 0, 0, 0).U32(0x40000000).I32(1).I32(1)), 1},
        {"polygon count past the record",
         Record(POLYPOLYGON, Box(0, 0, 0, 0).U32(0x40000000).U32(1).U32(1)), 1},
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto canvas = PlayEmf({Point(LINETO, 10, 10), c.Odd, Point(LINETO, 20, 20)});
        EXPECT_EQ(Lines(canvas).size(), c.Lines);
        EXPECT_TRUE(canvas.CallsOf(Kind::TextOut).empty());
        EXPECT_TRUE(canvas.CallsOf(Kind::StretchDraw).empty());
    }
}

} // namespace
} // namespace quarnel::emf
