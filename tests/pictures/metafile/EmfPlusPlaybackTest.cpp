// SPDX-License-Identifier: MIT
// Playing the EMF+ records in enhanced metafiles' comments: which of a dual file's records draw,
// objects, shapes, transforms, clipping, text and images.
#include "tests/pictures/metafile/MetafileTestTools.h"

#include <algorithm>

namespace quarnel::emfplus {
namespace {

using namespace test;
using Kind = CanvasCall::Kind;

// Record types written into each EMF+ record's type field; types with no name here, such as the
// cardinal curve records, are written as bare numbers in the tests.
enum : std::uint16_t {
    Header = 0x4001,
    EndOfFile = 0x4002,
    GetDC = 0x4004,
    Object = 0x4008,
    Clear = 0x4009,
    FillRects = 0x400A,
    DrawRects = 0x400B,
    FillPolygon = 0x400C,
    DrawLines = 0x400D,
    FillEllipse = 0x400E,
    DrawEllipse = 0x400F,
    FillPie = 0x4010,
    DrawPie = 0x4011,
    DrawArc = 0x4012,
    FillRegion = 0x4013,
    FillPath = 0x4014,
    DrawPath = 0x4015,
    DrawBeziers = 0x4019,
    DrawImage = 0x401A,
    DrawImagePoints = 0x401B,
    DrawString = 0x401C,
    SetAntiAliasMode = 0x401E,
    Save = 0x4025,
    Restore = 0x4026,
    SetWorldTransform = 0x402A,
    MultiplyWorldTransform = 0x402C,
    TranslateWorldTransform = 0x402D,
    ScaleWorldTransform = 0x402E,
    RotateWorldTransform = 0x402F,
    SetPageTransform = 0x4030,
    ResetClip = 0x4031,
    SetClipRect = 0x4032,
    SetClipPath = 0x4033,
    SetClipRegion = 0x4034,
    DrawDriverString = 0x4036,
};
// Object kinds sit in bits 8 and up of an Object record's flags, so Define can OR in an object id
// from 0 to 255 below them.
enum : std::uint16_t {
    BrushObject = 1 << 8,
    PenObject = 2 << 8,
    PathObject = 3 << 8,
    RegionObject = 4 << 8,
    ImageObject = 5 << 8,
    FontObject = 6 << 8,
    StringFormatObject = 7 << 8,
};
// On fill, draw-string and clear records this flag makes the first parameter an ARGB colour;
// without it, that parameter is a brush object id, as in FillPath's U32(3).
constexpr std::uint16_t kColor = 0x8000;
constexpr std::uint16_t kCompressed = 0x4000;
// On the scale record this flag applies the new matrix after the current one rather than before
// it; see the two scale cases of TransformsPlaceThePoints.
constexpr std::uint16_t kAppend = 0x2000;
constexpr std::uint32_t kVersion = 0xDBC01002;
constexpr std::uint32_t kLineTo = 54;

// Header parameters: the version, one flag word, then two resolutions of 96, which the transform
// and text expectations rely on.
EmfPlusRecord PlusHeader() {
    return {Header, 1, RecordParams().U32(kVersion).U32(1).U32(96).U32(96)};
}

RecordParams Floats(std::initializer_list<float> values) {
    RecordParams params;
    for (const float v : values) {
        params.F32(v);
    }
    return params;
}

// Takes params by value and returns a copy with more's bytes added, so callers can chain
// Append(Append(...)) without changing their arguments.
RecordParams Append(RecordParams params, const RecordParams& more) {
    return params.Bytes(more.Data());
}

RecordParams SolidBrushData(std::uint32_t argb) {
    return RecordParams().U32(kVersion).U32(0).U32(argb);
}

// A pen in world units with optional data of the given flags, drawing in a solid colour.
RecordParams PenData(float width, std::uint32_t argb, std::uint32_t flags = 0,
                     const RecordParams& optional = {}) {
    // Layout: version, a zero type word, the optional-data flags, the unit word (0 here; the pixel
    // pen below writes 2), the width, then the optional fields in flag order, and last the solid
    // brush.
    RecordParams pen = RecordParams().U32(kVersion).U32(0).U32(flags).U32(0).F32(width);
    return Append(Append(pen, optional), SolidBrushData(argb));
}

// Figures of lines: each point's type byte (0 start, 1 line, 3 Bézier; 0x80 closes).
RecordParams PathData(const std::vector<float>& xy, const std::vector<std::uint8_t>& types) {
    // The point count comes from types, so xy must hold exactly two floats per type byte or the
    // record is short, as in the damaged-path case.
    RecordParams path = RecordParams().U32(kVersion).U32(static_cast<std::uint32_t>(types.size()));
    // A zero flag word keeps the points as 32-bit floats rather than a compressed form.
    path.U32(0);
    for (const float v : xy) {
        path.F32(v);
    }
    for (const std::uint8_t t : types) {
        path.U8(t);
    }
    return path;
}

EmfPlusRecord Define(std::uint16_t kind, std::uint8_t id, RecordParams data) {
    // The object kind and id share the flags, e.g. Define(PathObject, 5, ...) writes 0x0305.
    return {Object, static_cast<std::uint16_t>(kind | id), std::move(data)};
}

EmfPlusRecord FillRect(float x, float y, float w, float h, std::uint32_t argb = 0xFF102030) {
    // A solid-colour fill of one rectangle: colour, count 1, then x, y, width and height as
    // floats.
    return {FillRects, kColor, Append(RecordParams().U32(argb).U32(1), Floats({x, y, w, h}))};
}

// An EMF+-only file: the header, then the records, in one comment each.
RecordingCanvas PlayPlus(const std::vector<EmfPlusRecord>& records, TRect target = {0, 0, 96, 96}) {
    // Each record gets its own comment, so a test can't depend on how several EMF+ records share
    // one comment.
    EmfLayout layout;
    layout.Records.push_back(EmfPlusComment({PlusHeader()}));
    for (const EmfPlusRecord& record : records) {
        layout.Records.push_back(EmfPlusComment({record}));
    }
    // The end-of-file record closes EMF+ playback.
    layout.Records.push_back(EmfPlusComment({{EndOfFile}}));
    return Play(WriteEmf(layout), target);
}

// Starts inverted so that the first point sets every side; a call with no points keeps these
// values and fails any comparison.
struct TBounds {
    double Left = 1e9, Top = 1e9, Right = -1e9, Bottom = -1e9;
};
TBounds BoundsOf(const CanvasCall& call) {
    TBounds b;
    for (const auto& figure : call.Points) {
        for (const TPointF p : figure) {
            // Every point of every figure widens the box, so open and closed figures are measured
            // alike.
            b = {std::min(b.Left, p.X), std::min(b.Top, p.Y), std::max(b.Right, p.X),
                 std::max(b.Bottom, p.Y)};
        }
    }
    return b;
}
testing::AssertionResult SameBounds(const TBounds& actual, const TBounds& expected) {
    for (const auto& [a, e] : {std::pair{actual.Left, expected.Left},
                               {actual.Top, expected.Top},
                               {actual.Right, expected.Right},
                               {actual.Bottom, expected.Bottom}}) {
        // Each side may differ by up to 0.05 units, which absorbs float rounding and flattening of
        // curves and arcs.
        if (std::abs(a - e) > 0.05) {
            // The message prints all four actual sides, not only the one that failed.
            return testing::AssertionFailure() << "(" << actual.Left << ", " << actual.Top << ", "
                                               << actual.Right << ", " << actual.Bottom << ")";
        }
    }
    return testing::AssertionSuccess();
}

TEST(EmfPlusPlaybackTest, DualFilesDrawTheEmfPlusRecordsAndPassOverTheGdiOnes) {
    // A GDI line-to whose output shows whether GDI records are being played at that point.
    const MetafileRecord gdiLine = Record(kLineTo, RecordParams().I32(10).I32(10));
    const MetafileRecord header = EmfPlusComment({PlusHeader()});
    // Each case counts the GDI lines drawn. A GDI record plays before the header; after it plays
    // only between GetDC and the next EMF+ record, or after end of file. A comment record holding
    // no EMF+ data does not start EMF+ playback.
    const struct {
        const char* What;
        std::vector<MetafileRecord> Records;
        std::size_t GdiLines;
    } cases[] = {
        {"before the header", {gdiLine, header}, 1},
        {"after the header", {header, gdiLine}, 0},
        {"after GetDC", {header, EmfPlusComment({{GetDC}}), gdiLine}, 1},
        {"GetDC ends at the next EMF+ record",
         {header, EmfPlusComment({{GetDC}}), EmfPlusComment({{SetAntiAliasMode}}), gdiLine},
         0},
        {"after the end of file", {header, EmfPlusComment({{EndOfFile}}), gdiLine}, 1},
        {"a comment that is not EMF+",
         {Record(70, RecordParams().U32(4).U32(0x12345678)), gdiLine},
         1},
    };
    // Play writes the file with no EMF+ end-of-file unless a case adds one, so the "after the
    // header" case also checks that GDI stays silent until the file ends.
    for (const auto& c : cases) {
        EmfLayout layout;
        layout.Records = c.Records;
        EXPECT_EQ(Play(WriteEmf(layout), {0, 0, 96, 96}).Lines().size(), c.GdiLines) << c.What;
    }
    // The EMF+ record draws where the GDI one it stands for does not.
    EmfLayout dual;
    // The fill rect is the only drawing; the GDI line after it is skipped, so exactly one fill and
    // no extra call.
    dual.Records = {header, EmfPlusComment({FillRect(10, 20, 30, 40)}), gdiLine};
    EXPECT_EQ(Play(WriteEmf(dual), {0, 0, 96, 96}).Fills().size(), 1u);
}

TEST(EmfPlusPlaybackTest, FillRecordsFillTheirShapesWithTheirBrush) {
    const struct {
        const char* What;
        std::vector<EmfPlusRecord> Records;
        TBounds Expected;
    } cases[] = {
        {"rectangles", {FillRect(10, 20, 30, 40)}, {10, 20, 40, 60}},
        {"compressed rectangles",
         {{FillRects, kColor | kCompressed,
           RecordParams()
               .U32(0xFF102030)
               .U32(2)
               .I16(10)
               .I16(20)
               .I16(5)
               .I16(5)
               .I16(30)
               .I16(40)
               .I16(5)
               .I16(5)}},
         {10, 20, 35, 45}},
        {"polygon",
         {{FillPolygon, kColor,
           Append(RecordParams().U32(0xFF102030).U32(3), Floats({5, 5, 50, 10, 20, 70}))}},
         {5, 5, 50, 70}},
        {"ellipse",
         {{FillEllipse, kColor, Append(RecordParams().U32(0xFF102030), Floats({10, 10, 40, 20}))}},
         {10, 10, 50, 30}},
        // A quarter from 0 degrees clockwise (downwards on the screen), closed at the centre.
        {"pie",
         {{FillPie, kColor,
           Append(RecordParams().U32(0xFF102030), Floats({0, 90, 10, 10, 40, 40}))}},
         {30, 30, 50, 50}},
        {"path object",
         {Define(BrushObject, 3, SolidBrushData(0xFF102030)),
          Define(PathObject, 5, PathData({10, 10, 60, 10, 60, 30}, {0, 1, 0x81})),
          {FillPath, 5, RecordParams().U32(3)}},
         {10, 10, 60, 30}},
    };
    // Every case checks a single fill call with the brush colour 0x102030 and a null pen, so fills
    // never stroke their outline.
    for (const auto& c : cases) {
        const auto fills = PlayPlus(c.Records).Fills();
        ASSERT_EQ(fills.size(), 1u) << c.What;
        EXPECT_TRUE(SameBounds(BoundsOf(fills[0]), c.Expected)) << c.What;
        EXPECT_EQ(fills[0].Brush.Color, (TColor{0x10, 0x20, 0x30})) << c.What;
        EXPECT_TRUE(fills[0].Pen.Null) << c.What;
    }
}

TEST(EmfPlusPlaybackTest, ColoursKeepTheirAlpha) {
    // A fill rect, then a pen object 1 used by a rectangle stroke; the alpha bytes 0x80 and 0x40
    // must reach the canvas separately from the RGB colour.
    const auto fills =
        PlayPlus({FillRect(0, 0, 10, 10, 0x80FF0000),
                  Define(PenObject, 1, PenData(1, 0x4000FF00)),
                  {DrawRects, 1, Append(RecordParams().U32(1), Floats({0, 0, 5, 5}))}});
    // Drawing collects the fill and the stroke in the order they were played.
    const auto all = Drawing(fills);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Brush.Color, (TColor{255, 0, 0}));
    EXPECT_EQ(all[0].Brush.Alpha, 128);
    EXPECT_EQ(all[1].Pen.Color, (TColor{0, 255, 0}));
    EXPECT_EQ(all[1].Pen.Alpha, 0x40);
}

TEST(EmfPlusPlaybackTest, DrawRecordsStrokeWithTheirPen) {
    // Pen 2 is width 2 and opaque blue; each case draws one shape with it, naming the pen in its
    // flags.
    const EmfPlusRecord pen = Define(PenObject, 2, PenData(2, 0xFF0000FF));
    const struct {
        const char* What;
        EmfPlusRecord Draw;
        TBounds Expected;
        bool Closed;
    } cases[] = {
        {"rectangles",
         {DrawRects, 2, Append(RecordParams().U32(1), Floats({10, 20, 30, 40}))},
         {10, 20, 40, 60},
         true},
        {"open lines",
         {DrawLines, 2, Append(RecordParams().U32(3), Floats({1, 2, 30, 2, 30, 40}))},
         {1, 2, 30, 40},
         false},
        {"closed lines",
         {DrawLines, 2 | 0x2000, Append(RecordParams().U32(3), Floats({1, 2, 30, 2, 30, 40}))},
         {1, 2, 30, 40},
         true},
        {"compressed lines",
         {DrawLines, 2 | kCompressed, RecordParams().U32(2).I16(3).I16(4).I16(50).I16(60)},
         {3, 4, 50, 60},
         false},
        {"ellipse", {DrawEllipse, 2, Floats({10, 10, 40, 20})}, {10, 10, 50, 30}, true},
        // From 180 degrees a half turn clockwise: the upper half.
        {"arc", {DrawArc, 2, Floats({180, 180, 10, 10, 40, 40})}, {10, 10, 50, 30}, false},
        {"pie", {DrawPie, 2, Floats({0, 90, 10, 10, 40, 40})}, {30, 30, 50, 50}, true},
        {"béziers",
         {DrawBeziers, 2, Append(RecordParams().U32(4), Floats({0, 0, 0, 40, 40, 40, 40, 0}))},
         {0, 0, 40, 30},
         false},
    };
    // Closed[0] checks the first figure only; each case draws exactly one figure.
    for (const auto& c : cases) {
        const auto lines = PlayPlus({pen, c.Draw}).Lines();
        ASSERT_EQ(lines.size(), 1u) << c.What;
        EXPECT_TRUE(SameBounds(BoundsOf(lines[0]), c.Expected)) << c.What;
        EXPECT_EQ(lines[0].Closed[0], c.Closed) << c.What;
        EXPECT_EQ(lines[0].Pen.Color, (TColor{0, 0, 255})) << c.What;
        EXPECT_NEAR(lines[0].Pen.Width, 2, 1e-9) << c.What;
    }
}

TEST(EmfPlusPlaybackTest, CardinalCurvesPassThroughTheirPoints) {
    const EmfPlusRecord pen = Define(PenObject, 2, PenData(1, 0xFF000000));
    // Three points for all three records: (0, 0), (20, 20) and (40, 0).
    const auto points = Floats({0, 0, 20, 20, 40, 0});
    const auto canvas =
        PlayPlus({pen,
                  {0x4018, 2, Append(RecordParams().F32(0.5f).U32(0).U32(2).U32(3), points)},
                  {0x4017, 2, Append(RecordParams().F32(0.5f).U32(3), points)},
                  {0x4016, kColor | 0x2000,
                   Append(RecordParams().U32(0xFF00FF00).F32(0.5f).U32(3), points)}});
    const auto lines = canvas.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Open: from the first point to the last, through the middle one, bulging above it.
    const auto& open = lines[0].Points[0];
    // The cardinal spline must pass through its own points exactly, not only near them.
    EXPECT_TRUE(Near(open.front(), {0, 0}));
    EXPECT_TRUE(Near(open.back(), {40, 0}));
    EXPECT_TRUE(std::any_of(open.begin(), open.end(), [](TPointF p) {
        return std::abs(p.X - 20) < 1e-6 && std::abs(p.Y - 20) < 1e-6;
    }));
    EXPECT_FALSE(lines[0].Closed[0]);
    EXPECT_TRUE(lines[1].Closed[0]);
    const auto fills = canvas.Fills();
    ASSERT_EQ(fills.size(), 1u);
    // Winding is expected only because of the 0x2000 flag on the fill record.
    EXPECT_TRUE(fills[0].Path.Winding);
    EXPECT_TRUE(fills[0].Closed[0]);
}

TEST(EmfPlusPlaybackTest, PensKeepTheirStyleAndGrowWithTheWorld) {
    // End cap round, join bevel, line style dash.
    const RecordParams styled = RecordParams().I32(2).U32(1).I32(1);
    const auto lines =
        PlayPlus({Define(PenObject, 0, PenData(3, 0xFF000000, 0x04 | 0x08 | 0x20, styled)),
                  {ScaleWorldTransform, 0, Floats({2, 2})},
                  {DrawLines, 0, Append(RecordParams().U32(2), Floats({0, 0, 10, 0}))}})
            .Lines();
    ASSERT_EQ(lines.size(), 1u);
    const TPen& pen = lines[0].Pen;
    // Width 3 scaled by the world transform's 2 gives 6.
    EXPECT_NEAR(pen.Width, 6, 1e-9);
    EXPECT_EQ(pen.EndCap, TPen::Cap::Round);
    EXPECT_EQ(pen.LineJoin, TPen::Join::Bevel);
    // The dash pattern is 3 on and 1 off in pen widths, so with width 6 it becomes 18 and 6.
    EXPECT_TRUE(Near(pen.Dashes, {18, 6}));
    // A pen in pixels keeps its width whatever the world transform.
    RecordParams pixels = RecordParams().U32(kVersion).U32(0).U32(0).U32(2).F32(3);
    const auto thin =
        PlayPlus({Define(PenObject, 0, Append(pixels, SolidBrushData(0xFF000000))),
                  {ScaleWorldTransform, 0, Floats({4, 4})},
                  {DrawLines, 0, Append(RecordParams().U32(2), Floats({0, 0, 10, 0}))}})
            .Lines();
    ASSERT_EQ(thin.size(), 1u);
    EXPECT_NEAR(thin[0].Pen.Width, 3, 1e-9);
}

TEST(EmfPlusPlaybackTest, DashLengthsAloneMakeACustomDash) {
    // A dash offset and dash lengths, with no line style: GDI+ dashes the line by the lengths.
    const RecordParams dashed = Append(RecordParams().F32(2).U32(4), Floats({5, 2, 15, 4}));
    const auto lines =
        PlayPlus({Define(PenObject, 0, PenData(2, 0xFF000000, 0x80 | 0x100, dashed)),
                  {DrawLines, 0, Append(RecordParams().U32(2), Floats({0, 0, 100, 0}))}})
            .Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Lengths 5, 2, 15 and 4 times the width 2 give 10, 4, 30 and 8.
    EXPECT_TRUE(Near(lines[0].Pen.Dashes, {10, 4, 30, 8}));
}

TEST(EmfPlusPlaybackTest, TransformsPlaceThePoints) {
    const struct {
        const char* What;
        std::vector<EmfPlusRecord> Setup;
        TRect Target;
        // Each case runs its setup records, then fills the triangle (0, 0), (10, 0), (0, 10), and
        // checks where its second point lands.
        TPointF Expected; // where (10, 0) lands
    } cases[] = {
        {"none", {}, {0, 0, 96, 96}, {10, 0}},
        {"a larger target", {}, {0, 0, 192, 192}, {20, 0}},
        {"set", {{SetWorldTransform, 0, Floats({2, 0, 0, 2, 5, 5})}}, {0, 0, 96, 96}, {25, 5}},
        {"translate", {{TranslateWorldTransform, 0, Floats({5, 7})}}, {0, 0, 96, 96}, {15, 7}},
        {"rotate", {{RotateWorldTransform, 0, Floats({90})}}, {0, 0, 96, 96}, {0, 10}},
        {"multiply",
         {{MultiplyWorldTransform, 0, Floats({1, 0, 0, 1, 3, 4})}},
         {0, 0, 96, 96},
         {13, 4}},
        {"scale before the translation",
         {{TranslateWorldTransform, 0, Floats({5, 0})}, {ScaleWorldTransform, 0, Floats({2, 2})}},
         {0, 0, 96, 96},
         {25, 0}},
        {"scale after the translation",
         {{TranslateWorldTransform, 0, Floats({5, 0})},
          {ScaleWorldTransform, kAppend, Floats({2, 2})}},
         {0, 0, 96, 96},
         {30, 0}},
        {"page in millimetres",
         {{SetPageTransform, 6, Floats({1})}},
         {0, 0, 96, 96},
         {10 * 96 / 25.4, 0}},
        {"page scaled", {{SetPageTransform, 2, Floats({0.5})}}, {0, 0, 96, 96}, {5, 0}},
        {"saved and restored",
         {{Save, 0, RecordParams().U32(7)},
          {TranslateWorldTransform, 0, Floats({5, 5})},
          {Restore, 0, RecordParams().U32(7)}},
         {0, 0, 96, 96},
         {10, 0}},
    };
    for (const auto& c : cases) {
        std::vector<EmfPlusRecord> records = c.Setup;
        records.push_back(
            {FillPolygon, kColor,
             Append(RecordParams().U32(0xFF000000).U32(3), Floats({0, 0, 10, 0, 0, 10}))});
        const auto fills = PlayPlus(records, c.Target).Fills();
        ASSERT_EQ(fills.size(), 1u) << c.What;
        EXPECT_TRUE(Near(fills[0].Points[0][1], c.Expected, 1e-3)) << c.What;
    }
}

TEST(EmfPlusPlaybackTest, ClipRecordsChangeTheCanvasClipAndSavedStatesKeepIt) {
    // Flags 1 << 8 put combine mode 1 on the rectangle clip; 4 | 4 << 8 names path 4 with combine
    // mode 4.
    const auto canvas = PlayPlus({{Save, 0, RecordParams().U32(1)},
                                  {SetClipRect, 1 << 8, Floats({10, 20, 30, 40})},
                                  Define(PathObject, 4, PathData({0, 0, 5, 0, 5, 5}, {0, 1, 0x81})),
                                  {SetClipPath, 4 | 4 << 8},
                                  {Restore, 0, RecordParams().U32(1)},
                                  {ResetClip}});
    // Collects every canvas call in order so the pairing of saves, restores and clips can be
    // checked.
    std::vector<Kind> kinds;
    for (const CanvasCall& call : canvas.Calls()) {
        kinds.push_back(call.What);
    }
    // The player's own save and restore around the whole picture come first and last.
    const std::vector<Kind> expected{Kind::Save,    Kind::Save,      Kind::Clip,   Kind::Clip,
                                     Kind::Restore, Kind::ResetClip, Kind::Restore};
    EXPECT_EQ(kinds, expected);
    const auto clips = canvas.CallsOf(Kind::Clip);
    ASSERT_EQ(clips.size(), 2u);
    // The clip rect (10, 20, 30, 40) becomes a polygon whose third corner is (40, 60), the far
    // corner.
    EXPECT_EQ(clips[0].ClipMode, TClipMode::Intersect);
    EXPECT_TRUE(Near(clips[0].Points[0][2], {40, 60}));
    // Combine mode 4 on the clip path turns into a Difference clip.
    EXPECT_EQ(clips[1].ClipMode, TClipMode::Difference);
}

TEST(EmfPlusPlaybackTest, RegionsClipAndFill) {
    // The union of two rectangles, replacing the clip.
    const RecordParams region = Append(
        Append(RecordParams().U32(kVersion).U32(2).U32(2).U32(0x10000000), Floats({0, 0, 10, 10}))
            .U32(0x10000000),
        Floats({20, 0, 10, 10}));
    // SetClipRegion with no combine bits replaces the clip; FillRegion with kColor takes its
    // colour from its parameter.
    const auto canvas = PlayPlus({Define(RegionObject, 9, region),
                                  {SetClipRegion, 9},
                                  {FillRegion, 9 | kColor, RecordParams().U32(0xFF00FF00)}});
    const auto clips = canvas.CallsOf(Kind::Clip);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].ClipMode, TClipMode::Replace);
    // The region's second rectangle adds to the first by a Union clip, starting at its own corner
    // (20, 0).
    EXPECT_EQ(clips[1].ClipMode, TClipMode::Union);
    EXPECT_TRUE(Near(clips[1].Points[0][0], {20, 0}));
    // A union is filled part by part.
    const auto fills = canvas.Fills();
    ASSERT_EQ(fills.size(), 2u);
    // The second fill is the rectangle at x 20, so its box runs from (20, 0) to (30, 10).
    EXPECT_TRUE(SameBounds(BoundsOf(fills[1]), {20, 0, 30, 10}));
    EXPECT_EQ(fills[0].Brush.Color, (TColor{0, 255, 0}));
}

TEST(EmfPlusPlaybackTest, LinearGradientsPaintAStripCutToTheShape) {
    // Red to blue across the first 10 units, tiled beyond.
    const RecordParams gradient =
        Append(Append(RecordParams().U32(kVersion).U32(4).U32(0).U32(0), Floats({0, 0, 10, 10}))
                   .U32(0xFFFF0000)
                   .U32(0xFF0000FF)
                   .U32(0)
                   .U32(0),
               {});
    const auto canvas =
        PlayPlus({Define(BrushObject, 1, gradient),
                  {FillRects, 0, Append(RecordParams().U32(1).U32(1), Floats({0, 0, 20, 5}))}});
    // The shape becomes an Intersect clip and the gradient is painted as one bitmap strip over the
    // shape's box.
    const auto clips = canvas.CallsOf(Kind::Clip);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].ClipMode, TClipMode::Intersect);
    const auto strips = canvas.CallsOf(Kind::DrawBitmap);
    ASSERT_EQ(strips.size(), 1u);
    // Corners 0, 1 and 2 are the top left, top right and bottom left of where the strip lands: (0,
    // 0), (20, 0) and (0, 5).
    EXPECT_TRUE(Near(strips[0].Corners[0], {0, 0}));
    EXPECT_TRUE(Near(strips[0].Corners[1], {20, 0}));
    EXPECT_TRUE(Near(strips[0].Corners[2], {0, 5}));
    const TBitmap& strip = *strips[0].Bitmap;
    ASSERT_EQ(strip.Width(), 20);
    // Strip pixels are 3 bytes in blue, green, red order, so the lambda reads them back to front.
    auto color = [&](int x) {
        const std::uint8_t* p = strip.ScanLine(0) + x * 3;
        return TColor{p[2], p[1], p[0]};
    };
    EXPECT_GT(color(0).Red, 230);
    EXPECT_GT(color(9).Blue, 230);
    // Pixel 10 starts the second 10-unit tile, so it is red like pixel 0.
    EXPECT_GT(color(10).Red, 230); // the second tile starts red again
}

TEST(EmfPlusPlaybackTest, PathGradientsShadeFromTheBoundaryToTheCentre) {
    // White at the centre of a diamond, red on its boundary.
    const RecordParams gradient = Append(
        Append(RecordParams().U32(kVersion).U32(3).U32(0).U32(0).U32(0xFFFFFFFF), Floats({5, 5}))
            .U32(1)
            .U32(0xFFFF0000)
            .U32(4),
        Floats({5, 0, 10, 5, 5, 10, 0, 5}));
    const auto canvas =
        PlayPlus({Define(BrushObject, 1, gradient),
                  {FillRects, 0, Append(RecordParams().U32(1).U32(1), Floats({0, 0, 10, 10}))}});
    // The rectangle clips the picture as in the linear case, but the gradient comes back as a
    // bitmap with alpha so the area outside the diamond can stay clear.
    ASSERT_EQ(canvas.CallsOf(Kind::Clip).size(), 1u);
    const auto pictures = canvas.CallsOf(Kind::DrawBitmapAlpha);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(Near(pictures[0].Corners[0], {0, 0}));
    EXPECT_TRUE(Near(pictures[0].Corners[1], {10, 0}));
    EXPECT_TRUE(Near(pictures[0].Corners[2], {0, 10}));
    const TBitmap& picture = *pictures[0].Bitmap;
    ASSERT_EQ(picture.Width(), 10);
    ASSERT_EQ(picture.Height(), 10);
    // Pixels are 4 bytes: blue, green, red, then alpha.
    auto pixel = [&](int x, int y) { return picture.ScanLine(y) + x * 4; };
    // Outside the diamond nothing; at the centre white; 3/5 of the way out, 40 % white.
    EXPECT_EQ(pixel(0, 0)[3], 0);
    EXPECT_GT(pixel(5, 5)[1], 200);
    // Pixel (2, 5) lies 3 of the 5 units from the centre (5, 5) towards the boundary at x 0, so
    // white is 40 %: green is 0.4 * 255 = 102, red stays 255 and alpha is full.
    EXPECT_EQ(pixel(2, 5)[3], 255);
    EXPECT_EQ(pixel(2, 5)[2], 255);
    EXPECT_NEAR(pixel(2, 5)[1], 102, 3);
}

TEST(EmfPlusPlaybackTest, TranslucentGradientsPaintAStripWithAlpha) {
    // Half-transparent red to opaque blue.
    const RecordParams gradient =
        Append(Append(RecordParams().U32(kVersion).U32(4).U32(0).U32(0), Floats({0, 0, 10, 10}))
                   .U32(0x80FF0000)
                   .U32(0xFF0000FF)
                   .U32(0)
                   .U32(0),
               {});
    const auto canvas =
        PlayPlus({Define(BrushObject, 1, gradient),
                  {FillRects, 0, Append(RecordParams().U32(1).U32(1), Floats({0, 0, 10, 5}))}});
    EXPECT_TRUE(canvas.CallsOf(Kind::DrawBitmap).empty());
    const auto strips = canvas.CallsOf(Kind::DrawBitmapAlpha);
    ASSERT_EQ(strips.size(), 1u);
    const TBitmap& strip = *strips[0].Bitmap;
    ASSERT_EQ(strip.Width(), 10);
    ASSERT_EQ(strip.Image()->BitCount, 32);
    const std::uint8_t* first = strip.ScanLine(0);
    const std::uint8_t* last = strip.ScanLine(0) + 9 * 4;
    EXPECT_GT(first[2], 230);
    // Pixel 0's centre sits 0.05 of the way along, so alpha is about 0x80 + 0.05 * 127, that is
    // 0x80 + 6.
    EXPECT_NEAR(first[3], 0x80 + 6, 8);
    EXPECT_GT(last[0], 230);
    EXPECT_GT(last[3], 240);
}

RecordParams FontData(float emSize, std::uint32_t unit, std::uint32_t style,
                      const std::u16string& face) {
    // Font fields: version, em size, unit, style bits, a zero word, the face length in UTF-16
    // units, then the face in UTF-16 little-endian.
    return RecordParams()
        .U32(kVersion)
        .F32(emSize)
        .U32(unit)
        .U32(style)
        .U32(0)
        .U32(static_cast<std::uint32_t>(face.size()))
        .Bytes(Utf16Le(face));
}

EmfPlusRecord StringRecord(const std::u16string& text, std::uint32_t format,
                           std::initializer_list<float> layout, std::uint32_t argb = 0xFF112233) {
    // Flags put font id 1 with kColor; then colour, string format id, text length, the layout
    // rectangle and the UTF-16 text.
    return {
        DrawString, 1 | kColor,
        Append(RecordParams().U32(argb).U32(format).U32(static_cast<std::uint32_t>(text.size())),
               Floats(layout))
            .Bytes(Utf16Le(text))};
}

TEST(EmfPlusPlaybackTest, StringsAreDrawnInTheirFontAndPlaceInTheirLayout) {
    // Unit 2 and style 1 | 2 give a 12-unit face drawn bold (weight 700) and italic.
    const EmfPlusRecord font = Define(FontObject, 1, FontData(12, 2, 1 | 2, u"Arial"));
    // Centred across and down.
    const EmfPlusRecord centred =
        Define(StringFormatObject, 2, RecordParams().U32(kVersion).U32(0).U32(0).U32(1).U32(1));
    const auto texts = PlayPlus({font, centred, StringRecord(u"Hi\r\nyou", 2, {10, 10, 40, 40}),
                                 StringRecord(u"left", 9, {5, 6, 0, 0})})
                           .CallsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 3u);
    // The CR LF splits the first string into two text calls, one per line.
    EXPECT_EQ(texts[0].Text, "Hi");
    EXPECT_EQ(texts[1].Text, "you");
    EXPECT_EQ(texts[0].Font.Face, "Arial");
    EXPECT_NEAR(texts[0].Font.Height, 12, 1e-9);
    EXPECT_EQ(texts[0].Font.Weight, 700);
    EXPECT_TRUE(texts[0].Font.Italic);
    EXPECT_EQ(texts[0].TextColor, (TColor{0x11, 0x22, 0x33}));
    EXPECT_EQ(texts[0].Align.Across, TTextAlign::Horizontal::Center);
    // Two lines 1.15 ems apart, centred on the layout's middle.
    EXPECT_TRUE(Near(texts[0].Origin, {30, 30 - 12 * 1.15}, 1e-3));
    EXPECT_TRUE(Near(texts[1].Origin, {30, 30}, 1e-3));
    // Without a format: the top left corner, a sixth of an em in.
    EXPECT_EQ(texts[2].Align.Across, TTextAlign::Horizontal::Left);
    // A sixth of the 12 em is 2, so the origin moves from x 5 to 7.
    EXPECT_TRUE(Near(texts[2].Origin, {5 + 2, 6}));
}

TEST(EmfPlusPlaybackTest, TranslucentTextStaysTranslucentAndOpaqueTextAfterItIsOpaque) {
    const EmfPlusRecord font = Define(FontObject, 1, FontData(12, 2, 0, u"Arial"));
    // Both strings use format 9, which is undefined, and differ only in colour alpha.
    const auto texts = PlayPlus({font, StringRecord(u"half", 9, {0, 0, 0, 0}, 0x80112233),
                                 StringRecord(u"whole", 9, {0, 20, 0, 0})})
                           .CallsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].TextColor, (TColor{0x11, 0x22, 0x33}));
    EXPECT_EQ(texts[0].TextAlpha, 0x80);
    // The second string's alpha is 255, not the 0x80 left by the first.
    EXPECT_EQ(texts[1].TextAlpha, 255);
}

TEST(EmfPlusPlaybackTest, DriverStringsPlaceEachCharacter) {
    const EmfPlusRecord font = Define(FontObject, 1, FontData(9, 3, 0, u"Serif"));
    auto driver = [](std::uint32_t options) {
        // Options word, then a zero word, 3 glyphs, the text "abc", and one position per glyph at
        // (10, 50), (20, 50) and (35, 50).
        return EmfPlusRecord{
            DrawDriverString, 1 | kColor,
            Append(RecordParams().U32(0xFF000000).U32(options).U32(0).U32(3).Bytes(Utf16Le(u"abc")),
                   Floats({10, 50, 20, 50, 35, 50}))};
    };
    // Options 1 draws the text as characters; options 0 asks for glyph numbers, and only the first
    // call comes back as text.
    const auto texts = PlayPlus({font, driver(1), driver(0)}).CallsOf(Kind::TextOut);
    // Glyph numbers (no character lookup) name glyphs of a font the file does not hold.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "abc");
    EXPECT_TRUE(Near(texts[0].Origin, {10, 50}));
    // Advances are the gaps to the next position: 10 and 15, and the last glyph repeats the
    // previous 15.
    EXPECT_TRUE(Near(texts[0].Advances, {10, 15, 15}));
    EXPECT_EQ(texts[0].Align.Down, TTextAlign::Vertical::Baseline);
    // 9 points times 96 / 72 gives 12 pixels.
    EXPECT_NEAR(texts[0].Font.Height, 12, 1e-9); // 9 points at 96 dots per inch
}

// A 2 x 1 picture of 32-bit ARGB pixels: opaque red, then half-transparent blue.
RecordParams ImageData() {
    // Image fields: version, image type 1, width 2, height 1, stride 8 bytes, the pixel format, a
    // zero word, then the two pixels.
    return RecordParams()
        .U32(kVersion)
        .U32(1)
        .I32(2)
        .I32(1)
        .I32(8)
        .U32(0x0026200A)
        .U32(0)
        .U32(0xFFFF0000)
        .U32(0x800000FF);
}

TEST(EmfPlusPlaybackTest, ImagesDrawIntoTheirRectangleOrParallelogram) {
    // DrawImage: attributes id 0, source unit 2, source rectangle (0, 0, 2, 1), destination (10,
    // 20, 40, 30). DrawImagePoints swaps the destination for 3 points.
    const auto canvas = PlayPlus(
        {Define(ImageObject, 3, ImageData()),
         {DrawImage, 3, Append(RecordParams().U32(0).U32(2), Floats({0, 0, 2, 1, 10, 20, 40, 30}))},
         {DrawImagePoints, 3,
          Append(RecordParams().U32(0).U32(2),
                 Append(Floats({0, 0, 2, 1}).U32(3), Floats({50, 50, 50, 90, 20, 50})))}});
    const auto upright = canvas.CallsOf(Kind::StretchDrawAlpha);
    ASSERT_EQ(upright.size(), 1u);
    // The destination rectangle (10, 20, 40, 30) becomes left 10, top 20, right 50, bottom 50.
    EXPECT_EQ(upright[0].Dest, (TRect{10, 20, 50, 50}));
    const TBitmap& bitmap = *upright[0].Bitmap;
    ASSERT_EQ(bitmap.Width(), 2);
    const std::uint8_t* row = bitmap.ScanLine(0);
    // Pixels come back as bytes in blue, green, red, alpha order: red at full alpha, then blue at
    // alpha 128.
    EXPECT_EQ(std::vector<int>(row, row + 8), (std::vector<int>{0, 0, 255, 255, 255, 0, 0, 128}));
    // Turned a quarter: drawn on its parallelogram.
    const auto turned = canvas.CallsOf(Kind::DrawBitmap);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_TRUE(Near(turned[0].Corners[1], {50, 90}));
    EXPECT_TRUE(Near(turned[0].Corners[2], {20, 50}));
}

// A placeable Windows metafile drawn as an image. Office names its size without the placeable
// header; the whole of it is still drawn.
TEST(EmfPlusPlaybackTest, MetafileImagesDrawTheirRecords) {
    WmfLayout layout;
    // One line-to record, so the picture draws exactly one line when played.
    layout.Records = {Record(0x0213, RecordParams().I16(500).I16(1000))}; // LineTo
    const std::vector<std::uint8_t> wmf = WriteWmf(layout);
    const auto whole = static_cast<std::uint32_t>(wmf.size());
    // The first pass states the whole size; the second states 22 bytes less, the size without the
    // placeable header, and still expects the line.
    for (const std::uint32_t stated : {whole, whole - 22}) {
        const auto canvas = PlayPlus(
            {Define(ImageObject, 3,
                    RecordParams().U32(kVersion).U32(2).U32(2).U32(stated).Bytes(wmf)),
             {DrawImage, 3,
              Append(RecordParams().U32(0).U32(2), Floats({0, 0, 96, 48, 0, 0, 96, 48}))}});
        EXPECT_EQ(canvas.Lines().size(), 1u) << stated;
    }
}

TEST(EmfPlusPlaybackTest, LargeObjectsAreGatheredFromTheirParts) {
    const RecordParams image = ImageData();
    const auto& whole = image.Data();
    // The 20-byte split cuts the image data through its header, so neither part can be read alone.
    const std::vector<std::uint8_t> first(whole.begin(), whole.begin() + 20);
    const std::vector<std::uint8_t> rest(whole.begin() + 20, whole.end());
    const auto size = static_cast<std::uint32_t>(whole.size());
    struct Case {
        std::uint16_t LastFlags;
        std::uint32_t Total;
    };
    // As GDI+ writes them; Visio marks the last part as continued too, and names a whole size
    // a little past the parts.
    for (const Case c : {Case{0, size}, Case{0x8000, size}, Case{0x8000, size + 16}}) {
        const auto canvas = PlayPlus(
            {{Object, ImageObject | 3 | 0x8000, RecordParams().U32(c.Total).Bytes(first)},
             {Object, static_cast<std::uint16_t>(ImageObject | 3 | c.LastFlags),
              c.LastFlags != 0 ? RecordParams().U32(c.Total).Bytes(rest)
                               : RecordParams().Bytes(rest)},
             {DrawImage, 3,
              Append(RecordParams().U32(0).U32(2), Floats({0, 0, 2, 1, 10, 20, 40, 30}))}});
        // The gathered image draws once through StretchDrawAlpha.
        EXPECT_EQ(canvas.CallsOf(Kind::StretchDrawAlpha).size(), 1u)
            << c.LastFlags << " " << c.Total;
    }
}

TEST(EmfPlusPlaybackTest, DamagedRecordsArePassedOver) {
    const struct {
        const char* What;
        EmfPlusRecord Damaged;
    } cases[] = {
        {"more rectangles than it holds",
         {FillRects, kColor,
          Append(RecordParams().U32(0xFF000000).U32(1000), Floats({0, 0, 1, 1}))}},
        {"a path shorter than its count",
         Define(PathObject, 1, RecordParams().U32(kVersion).U32(99).U32(0))},
        {"a pen without its brush",
         Define(PenObject, 1, RecordParams().U32(kVersion).U32(0).U32(0).U32(0).F32(1))},
        {"an image larger than its pixels", Define(ImageObject, 1,
                                                   RecordParams()
                                                       .U32(kVersion)
                                                       .U32(1)
                                                       .I32(5000)
                                                       .I32(5000)
                                                       .I32(20000)
                                                       .U32(0x0026200A)
                                                       .U32(0))},
        {"a region nested past all bounds", Define(RegionObject, 1,
                                                   [] {
                                                       // After the version and one zero word, a hundred
                                                       // words of 1 follow, more nested nodes than any
                                                       // bound allows.
                                                       RecordParams deep =
                                                           RecordParams().U32(kVersion).U32(0);
                                                       for (int i = 0; i < 100; ++i) {
                                                           deep.U32(1);
                                                       }
                                                       return deep;
                                                   }())},
        {"a string longer than the record", StringRecord(u"x", 0, {0, 0, 0, 0})},
        {"an empty draw", {DrawPath, 1}},
    };
    for (const auto& c : cases) {
        EmfPlusRecord damaged = c.Damaged;
        // The string's parameters are swapped for a colour, format 0 and a length of 500 with no
        // text or layout after it.
        if (c.Damaged.Type == DrawString) {
            damaged.Params = RecordParams().U32(0).U32(0).U32(500);
        }
        const auto canvas =
            PlayPlus({damaged, {DrawPath, 1, RecordParams().U32(1)}, FillRect(1, 2, 3, 4)});
        EXPECT_EQ(canvas.Fills().size(), 1u) << c.What;
    }
}

} // namespace
} // namespace quarnel::emfplus
