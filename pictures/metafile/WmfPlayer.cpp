// SPDX-License-Identifier: MIT
#include "imaging/Exceptions.h"
#include "pictures/metafile/Dib.h"
#include "pictures/metafile/GdiValues.h"
#include "pictures/metafile/Players.h"
#include "pictures/metafile/RecordReading.h"
#include "pictures/metafile/TextDecoding.h"

#include <array>

namespace quarnel::metafile {
namespace {

// Each value is a record's whole function field; HandlerOf looks these up by low byte and then
// compares all sixteen bits.
enum MetaFunction : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_CREATEPALETTE = 0x00F7,
    META_SELECTPALETTE = 0x0234,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_PAINTREGION = 0x012B,
    META_INVERTREGION = 0x012A,
    META_SELECTCLIPREGION = 0x012C,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_FILLREGION = 0x0228,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410,
    META_SCALEVIEWPORTEXT = 0x0412,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_SETPIXEL = 0x041F,
    META_FRAMEREGION = 0x0429,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_BITBLT = 0x0922,
    META_STRETCHBLT = 0x0B23,
    META_SETDIBTODEV = 0x0D33,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
};

// Each record starts with its size in 16-bit words (4 bytes) and its function (2 bytes); handlers
// get only what follows.
constexpr std::size_t kWmfRecordHeaderSize = 6;
// A font record's face name takes at most these many bytes and ends at the first zero.
constexpr std::size_t kFaceNameBytes = 32;

// A region object: its bounds, then scans of rows, each with its left and right edges.
TRegion ReadRegion(ByteReader& reader) {
    // Any field that runs past the record throws EInvalidGraphic, which CreateRegion catches.
    reader.Skip(10); // next in chain, object type and count, size
    const std::uint16_t scans = reader.U16LE();
    reader.Skip(2); // the longest scan
    const TBox bounds{static_cast<double>(I16(reader)), static_cast<double>(I16(reader)),
                      static_cast<double>(I16(reader)), static_cast<double>(I16(reader))};
    TRegion region;
    // A region with no scans is taken as its bounds alone.
    if (scans == 0) {
        region.Rects.push_back(bounds);
    }
    for (std::uint16_t scan = 0; scan < scans; ++scan) {
        const std::uint16_t count = reader.U16LE();
        const double top = I16(reader);
        const double bottom = I16(reader);
        // Edges come in left and right pairs; i + 1 < count drops an odd last edge, so a scan of 3
        // edges gives one rectangle.
        for (std::uint16_t i = 0; i + 1 < count; i += 2) {
            const double left = I16(reader);
            region.Rects.push_back({left, top, static_cast<double>(I16(reader)), bottom});
        }
        // For a count of 3 this skips 2 bytes for the unpaired edge and 2 for the repeated count,
        // 4 in all.
        reader.Skip(2 * (count % 2) + 2); // an odd edge, the count again
    }
    return region;
}

// Rectangles are stored bottom, right, top, left.
TBox ReadReversedBox(ByteReader& reader) {
    // Stored fields 10, 20, 0, 5 are read as bottom 10, right 20, top 0, left 5, giving the box
    // from (5, 0) to (20, 10).
    const double bottom = I16(reader);
    const double right = I16(reader);
    const double top = I16(reader);
    return {static_cast<double>(I16(reader)), top, right, bottom};
}

// Points in most records are stored y first.
TPointF ReadReversedPoint(ByteReader& reader) {
    // y is read and held first so the two reads follow the stored order.
    const double y = I16(reader);
    return {static_cast<double>(I16(reader)), y};
}

// Where a bit-block transfer takes its bitmap from and puts it, stored backwards: the source's
// size (only where it may differ from the destination's), its place, then the destination's
// size and place.
struct BltPlacement {
    // The part of the bitmap to take, in the bitmap's own pixels.
    TSourceRect Source;
    // Width and Height are the destination's size, in logical units.
    double Width;
    double Height;
    TPointF Dest;
};

// Reads the fields in their stored order, last field first; a record without a source size takes
// the destination's, so nothing is stretched.
BltPlacement ReadBlt(ByteReader& reader, bool withSourceSize) {
    BltPlacement blt{};
    if (withSourceSize) {
        blt.Source.Height = I16(reader);
        blt.Source.Width = I16(reader);
    }
    blt.Source.Y = I16(reader);
    blt.Source.X = I16(reader);
    blt.Height = I16(reader);
    blt.Width = I16(reader);
    blt.Dest = ReadReversedPoint(reader);
    // Source size copied only after the destination's is read, since it comes later in the record.
    if (!withSourceSize) {
        blt.Source.Width = blt.Width;
        blt.Source.Height = blt.Height;
    }
    return blt;
}

// Holds one playback's device context, over a coordinate mapper, and the object table sized by the
// header's handle count; PlayWindows feeds records to Play one at a time in file order, and each
// may use objects and state that earlier records set.
class WmfPlayer {
public:
    // dc_ is given mapper_, so mapper_ must stay declared before dc_: members are built in
    // declaration order, and the other way round dc_ would get a mapper not yet built.
    WmfPlayer(const TMetafileHeader& header, Canvas& canvas, const TRect& target)
        : mapper_({1, 1}, TAxisMap{}), dc_(canvas, mapper_, InitialMapping(header, target)),
          objects_(header.Handles) {}

    // False for a record that the player passes over.
    bool Play(std::uint16_t function, ByteReader& reader);

private:
    // One record: its function and a reader of its parameters.
    struct TRecord {
        // Kept so that the three bitmap records sharing Dib can tell their layouts apart.
        std::uint16_t Function;
        // PlayWindows' reader, bounded to this record's parameters, so a read past them throws
        // instead of running into the next record.
        ByteReader& Fields;
    };
    using Handler = void (*)(WmfPlayer& player, TRecord& record);
    // The handler of each function played; null for the others.
    static Handler HandlerOf(std::uint16_t function);

    TDrawingState& State() { return dc_.State(); }
    // The window records below change this mapping in place.
    TMapping& Mapping() { return dc_.State().Mapping; }
    void OffsetWindow(ByteReader& reader);
    void SelectClipRegion(ByteReader& reader);
    // FillRegion, or FrameRegion with the frame's size.
    void FillRegion(ByteReader& reader, bool frame);
    void PatBlt(ByteReader& reader);
    void CreatePen(ByteReader& reader);
    void CreateBrush(ByteReader& reader);
    void CreateRegion(ByteReader& reader);
    void PolyPolygon(ByteReader& reader);
    void Arc(TDeviceContext::ArcKind kind, ByteReader& reader);
    // The bounding box fills the target; the file's window records change the box's side.
    static TMapping InitialMapping(const TMetafileHeader& header, const TRect& target);
    void CreateFont(ByteReader& reader);
    void Select(std::uint16_t index);
    void ScaleWindow(ByteReader& reader);
    void CreatePatternBrush(ByteReader& reader);
    const TRegion* RegionAt(std::uint16_t index) const;
    void Text(ByteReader& reader, bool extended);
    void Dib(ByteReader& reader, std::uint16_t function);
    // The first form of the block transfers, with a device-dependent bitmap.
    void OldBlt(ByteReader& reader, bool stretch);
    void DibToDevice(ByteReader& reader);

    // Declared before dc_, which holds it.
    TCoordinateMapper mapper_;
    TDeviceContext dc_;
    // The indexes that select, delete, region and fill records name refer to this table.
    TObjectTable objects_;
};

// Anisotropic, so x and y scale apart: a bounding box from 0,0 to 2000,1000 on a 400 by 100 target
// puts 5 logical units to a pixel across and 10 down.
TMapping WmfPlayer::InitialMapping(const TMetafileHeader& header, const TRect& target) {
    TMapping mapping;
    mapping.Mode = MM_ANISOTROPIC;
    const TBox& box = header.BoundingBox;
    mapping.WindowOrg = {box.Left, box.Top};
    mapping.WindowExt = {box.Right - box.Left, box.Bottom - box.Top};
    mapping.ViewportOrg = {static_cast<double>(target.Left), static_cast<double>(target.Top)};
    mapping.ViewportExt = {static_cast<double>(target.Width()),
                           static_cast<double>(target.Height())};
    return mapping;
}

// False only when no handler exists; a handler's throw passes to PlayWindows, which then does not
// count the record as skipped.
bool WmfPlayer::Play(std::uint16_t function, ByteReader& reader) {
    const Handler handler = HandlerOf(function);
    if (handler == nullptr) {
        return false;
    }
    TRecord record{function, reader};
    handler(*this, record);
    return true;
}

WmfPlayer::Handler WmfPlayer::HandlerOf(std::uint16_t function) {
    using R = TRecord;
    using P = WmfPlayer;
    // Lambdas without captures convert to the plain function pointer Handler, which lets the table
    // be constexpr.
    static constexpr std::pair<std::uint16_t, Handler> kRecords[] = {
        // The placement belongs to the caller: the file's map mode and viewport change nothing.
        {META_SETMAPMODE, [](P&, R&) {}},
        {META_SETVIEWPORTORG, [](P&, R&) {}},
        {META_SETVIEWPORTEXT, [](P&, R&) {}},
        {META_OFFSETVIEWPORTORG, [](P&, R&) {}},
        {META_SCALEVIEWPORTEXT, [](P&, R&) {}},
        {META_SETWINDOWORG, [](P& p, R& r) { p.Mapping().WindowOrg = ReadReversedPoint(r.Fields); }},
        {META_SETWINDOWEXT, [](P& p, R& r) { p.Mapping().WindowExt = ReadReversedPoint(r.Fields); }},
        {META_OFFSETWINDOWORG, [](P& p, R& r) { p.OffsetWindow(r.Fields); }},
        {META_SCALEWINDOWEXT, [](P& p, R& r) { p.ScaleWindow(r.Fields); }},
        // Drawing state.
        {META_SETBKMODE,
         [](P& p, R& r) { p.State().OpaqueBackground = r.Fields.U16LE() != TRANSPARENT; }},
        {META_SETPOLYFILLMODE,
         [](P& p, R& r) { p.State().WindingFill = r.Fields.U16LE() == WINDING; }},
        {META_SETROP2, [](P& p, R& r) { p.State().Rop2 = r.Fields.U16LE(); }},
        {META_SETTEXTALIGN, [](P& p, R& r) { ApplyTextAlign(p.State(), r.Fields.U16LE()); }},
        {META_SETTEXTCOLOR, [](P& p, R& r) { p.State().TextColor = p.dc_.Color(r.Fields.U32LE()); }},
        {META_SETBKCOLOR, [](P& p, R& r) { p.State().BackColor = p.dc_.Color(r.Fields.U32LE()); }},
        {META_SAVEDC, [](P& p, R&) { p.dc_.Save(); }},
        {META_RESTOREDC, [](P& p, R& r) { p.dc_.Restore(I16(r.Fields)); }},
        // Objects.
        {META_SELECTOBJECT, [](P& p, R& r) { p.Select(r.Fields.U16LE()); }},
        {META_DELETEOBJECT, [](P& p, R& r) { p.objects_.Remove(r.Fields.U16LE()); }},
        {META_CREATEPENINDIRECT, [](P& p, R& r) { p.CreatePen(r.Fields); }},
        {META_CREATEBRUSHINDIRECT, [](P& p, R& r) { p.CreateBrush(r.Fields); }},
        {META_CREATEFONTINDIRECT, [](P& p, R& r) { p.CreateFont(r.Fields); }},
        {META_CREATEPALETTE, [](P& p, R& r) { p.objects_.Add(ReadLogPalette(r.Fields)); }},
        {META_SELECTPALETTE, [](P& p, R& r) { p.Select(r.Fields.U16LE()); }},
        {META_CREATEPATTERNBRUSH, [](P& p, R&) { p.objects_.Add(TOtherObject{}); }},
        {META_DIBCREATEPATTERNBRUSH, [](P& p, R& r) { p.CreatePatternBrush(r.Fields); }},
        {META_CREATEREGION, [](P& p, R& r) { p.CreateRegion(r.Fields); }},
        // Clipping and regions.
        {META_INTERSECTCLIPRECT,
         [](P& p, R& r) { p.dc_.ClipBox(ReadReversedBox(r.Fields), TClipMode::Intersect); }},
        {META_EXCLUDECLIPRECT,
         [](P& p, R& r) { p.dc_.ClipBox(ReadReversedBox(r.Fields), TClipMode::Difference); }},
        {META_SELECTCLIPREGION, [](P& p, R& r) { p.SelectClipRegion(r.Fields); }},
        {META_FILLREGION, [](P& p, R& r) { p.FillRegion(r.Fields, false); }},
        {META_FRAMEREGION, [](P& p, R& r) { p.FillRegion(r.Fields, true); }},
        {META_PAINTREGION,
         [](P& p, R& r) {
             // An index that is empty or holds something other than a region paints nothing.
             if (const TRegion* region = p.RegionAt(r.Fields.U16LE())) {
                 p.dc_.FillRegion(*region, p.State().Brush);
             }
         }},
        {META_INVERTREGION,
         [](P& p, R& r) {
             if (const TRegion* region = p.RegionAt(r.Fields.U16LE())) {
                 p.dc_.InvertRegion(*region);
             }
         }},
        // Lines and shapes.
        {META_MOVETO, [](P& p, R& r) { p.dc_.MoveTo(ReadReversedPoint(r.Fields)); }},
        {META_LINETO, [](P& p, R& r) { p.dc_.LineTo(ReadReversedPoint(r.Fields)); }},
        {META_POLYLINE,
         [](P& p, R& r) { p.dc_.Polyline(ReadPoints(r.Fields, r.Fields.U16LE(), true)); }},
        {META_POLYGON,
         [](P& p, R& r) { p.dc_.Polygons({ReadPoints(r.Fields, r.Fields.U16LE(), true)}); }},
        {META_POLYPOLYGON, [](P& p, R& r) { p.PolyPolygon(r.Fields); }},
        {META_RECTANGLE, [](P& p, R& r) { p.dc_.Rectangle(ReadReversedBox(r.Fields)); }},
        {META_ELLIPSE, [](P& p, R& r) { p.dc_.Ellipse(ReadReversedBox(r.Fields)); }},
        {META_ROUNDRECT,
         [](P& p, R& r) {
             // The corner's height is stored before its width, and both before the box.
             const double height = I16(r.Fields);
             const double width = I16(r.Fields);
             p.dc_.RoundRect(ReadReversedBox(r.Fields), width, height);
         }},
        {META_ARC, [](P& p, R& r) { p.Arc(TDeviceContext::ArcKind::Open, r.Fields); }},
        {META_PIE, [](P& p, R& r) { p.Arc(TDeviceContext::ArcKind::Pie, r.Fields); }},
        {META_CHORD, [](P& p, R& r) { p.Arc(TDeviceContext::ArcKind::Chord, r.Fields); }},
        {META_SETPIXEL,
         [](P& p, R& r) {
             // In this record the colour comes before the point.
             const TColor color = p.dc_.Color(r.Fields.U32LE());
             p.dc_.SetPixel(ReadReversedPoint(r.Fields), color);
         }},
        {META_PATBLT, [](P& p, R& r) { p.PatBlt(r.Fields); }},
        // Text.
        {META_TEXTOUT, [](P& p, R& r) { p.Text(r.Fields, false); }},
        {META_EXTTEXTOUT, [](P& p, R& r) { p.Text(r.Fields, true); }},
        // Bitmaps.
        {META_BITBLT, [](P& p, R& r) { p.OldBlt(r.Fields, false); }},
        {META_STRETCHBLT, [](P& p, R& r) { p.OldBlt(r.Fields, true); }},
        {META_SETDIBTODEV, [](P& p, R& r) { p.DibToDevice(r.Fields); }},
        {META_STRETCHDIB, [](P& p, R& r) { p.Dib(r.Fields, r.Function); }},
        {META_DIBSTRETCHBLT, [](P& p, R& r) { p.Dib(r.Fields, r.Function); }},
        {META_DIBBITBLT, [](P& p, R& r) { p.Dib(r.Fields, r.Function); }},
    };
    // Every function's low byte is its own, which makes it the index.
    static constexpr auto kTable = [] {
        // Slots that no function fills stay {0, null}, so any function whose low byte is free gets
        // null from either branch of the return.
        std::array<std::pair<std::uint16_t, Handler>, 256> table{};
        for (const auto& record : kRecords) {
            table[record.first & 0xFF] = record;
        }
        return table;
    }();
    const auto& [known, handler] = kTable[function & 0xFF];
    // A function sharing a low byte with a played one but differing above it, such as 0x0130
    // against META_CHORD's 0x0830, fails this comparison and gets null.
    return known == function ? handler : nullptr;
}

// The offset is stored y first: an origin of (100, 50) with stored fields 5, 10 becomes (110, 55).
void WmfPlayer::OffsetWindow(ByteReader& reader) {
    const TPointF offset = ReadReversedPoint(reader);
    Mapping().WindowOrg.X += offset.X;
    Mapping().WindowOrg.Y += offset.Y;
}

void WmfPlayer::SelectClipRegion(ByteReader& reader) {
    // An index that holds no region removes the clip instead.
    if (const TRegion* region = RegionAt(reader.U16LE())) {
        dc_.ClipRegion(*region, TClipMode::Replace);
    } else {
        dc_.ResetClip();
    }
}

void WmfPlayer::FillRegion(ByteReader& reader, bool frame) {
    // Both indexes come first in both records, so they are read before frame decides whether a
    // size follows.
    const TRegion* region = RegionAt(reader.U16LE());
    const TGdiObject* object = objects_.Get(reader.U16LE());
    const TBrush* brush = object != nullptr ? std::get_if<TBrush>(object) : nullptr;
    // Filling or framing happens only when the first index holds a region and the second a brush.
    if (!frame) {
        if (region != nullptr && brush != nullptr) {
            dc_.FillRegion(*region, *brush);
        }
        return;
    }
    const double height = I16(reader);
    const double width = I16(reader);
    if (region != nullptr && brush != nullptr) {
        dc_.FrameRegion(*region, *brush, width, height);
    }
}

// The box runs from the corner by width and height: corner (10, 20), width 30 and height 40 cover
// 10,20 to 40,60.
void WmfPlayer::PatBlt(ByteReader& reader) {
    const std::uint32_t rop = reader.U32LE();
    const double height = I16(reader);
    const double width = I16(reader);
    const TPointF corner = ReadReversedPoint(reader);
    if (const auto brush = PaintOf(rop, State().Brush)) {
        // Drawn only when PaintOf gives a paint for this raster operation.
        dc_.FillBox({corner.X, corner.Y, corner.X + width, corner.Y + height}, *brush);
    }
}

// Every colour read in this player goes through dc_.Color before use.
void WmfPlayer::CreatePen(ByteReader& reader) {
    const std::uint16_t style = reader.U16LE();
    const double width = I16(reader);
    reader.Skip(2); // the unused y of the width
    objects_.Add(MakePen(style, width, dc_.Color(reader.U32LE())));
}

// The hatch comes after the colour, so the reads must keep this order.
void WmfPlayer::CreateBrush(ByteReader& reader) {
    const std::uint16_t style = reader.U16LE();
    const TColor color = dc_.Color(reader.U32LE());
    objects_.Add(MakeBrush(style, color, reader.U16LE()));
}

void WmfPlayer::CreateRegion(ByteReader& reader) {
    // A region cut short still takes its place in the table.
    TGdiObject region = TOtherObject{};
    // Catching here keeps the throw from reaching PlayWindows, which would skip the Add below.
    try {
        region = ReadRegion(reader);
    } catch (const EInvalidGraphic&) {
    }
    objects_.Add(std::move(region));
}

void WmfPlayer::PolyPolygon(ByteReader& reader) {
    // The counts are 16-bit, and the record's own 16-bit field says how many there are.
    const std::vector<std::uint32_t> counts = ReadCounts(reader, reader.U16LE(), true);
    // Summed in 64 bits, so the total cannot wrap before ReadPoints checks it against the record's
    // bytes; SplitPolygons then cuts the points back into polygons.
    std::uint64_t total = 0;
    for (const std::uint32_t count : counts) {
        total += count;
    }
    dc_.Polygons(SplitPolygons(ReadPoints(reader, total, true), counts));
}

// Stored end point, start point, then the box, each reversed.
void WmfPlayer::Arc(TDeviceContext::ArcKind kind, ByteReader& reader) {
    const TPointF end = ReadReversedPoint(reader);
    const TPointF start = ReadReversedPoint(reader);
    dc_.Arc(kind, ReadReversedBox(reader), start, end);
}

void WmfPlayer::ScaleWindow(ByteReader& reader) {
    // Fields come y denominator, y numerator, x denominator, x numerator: an extent of (1000, 500)
    // scaled by 1/2 across and 3/1 down becomes (500, 1500).
    const double yDenom = I16(reader);
    const double yNum = I16(reader);
    const double xDenom = I16(reader);
    const double xNum = I16(reader);
    // A zero denominator leaves the extent as it was.
    if (xDenom != 0 && yDenom != 0) {
        TPointF& extent = dc_.State().Mapping.WindowExt;
        extent = {extent.X * xNum / xDenom, extent.Y * yNum / yDenom};
    }
}

void WmfPlayer::CreatePatternBrush(ByteReader& reader) {
    reader.Skip(4); // style, colour use
    // The rest of the record is the packed bitmap.
    auto bitmap = ReadPackedDib(reader.Bytes(reader.Remaining()));
    if (!bitmap) {
        objects_.Add(TOtherObject{}); // GDI makes no brush of it either
        return;
    }
    TBrush brush;
    brush.BrushStyle = TBrush::Style::Pattern;
    brush.Pattern = std::make_shared<const TBitmap>(std::move(*bitmap));
    objects_.Add(brush);
}

// Null for an empty index or for any object that is not a region.
const TRegion* WmfPlayer::RegionAt(std::uint16_t index) const {
    const TGdiObject* object = objects_.Get(index);
    return object != nullptr ? std::get_if<TRegion>(object) : nullptr;
}

// The 16-bit fields are height, width, escapement, orientation and weight, then single bytes for
// italic, underline, strike-out and the character set.
void WmfPlayer::CreateFont(ByteReader& reader) {
    TLogFont log;
    TFont& font = log.Font;
    font.Height = I16(reader);
    // A negative width is taken by its size.
    font.Width = std::abs(I16(reader));
    // Escapement is in tenths of a degree: 900 gives 90.
    font.AngleDegrees = I16(reader) / 10.0;
    reader.Skip(2); // orientation
    font.Weight = I16(reader);
    font.Italic = reader.U8() != 0;
    font.Underline = reader.U8() != 0;
    font.StrikeOut = reader.U8() != 0;
    log.CharSet = reader.U8();
    reader.Skip(4); // precisions, quality, pitch and family
    const auto face = reader.UpTo(kFaceNameBytes);
    std::size_t length = 0;
    // The name ends at the first zero byte, or after every byte read when there is none.
    while (length < face.size() && face[length] != 0) {
        ++length;
    }
    // Face names are read as code page 1252 whatever the font's character set.
    font.Face = Cp1252ToUtf8(face.first(length));
    objects_.Add(log);
}

// An empty index selects nothing.
void WmfPlayer::Select(std::uint16_t index) {
    if (const TGdiObject* object = objects_.Get(index)) {
        dc_.Select(*object);
    }
}

void WmfPlayer::Text(ByteReader& reader, bool extended) {
    TPointF reference;
    std::uint16_t length = 0;
    std::optional<TBox> clip;
    // ExtTextOut stores point, length, options and an optional rectangle before the string and the
    // advances after it; TextOut stores the length, the string and then the point.
    if (extended) {
        reference = ReadReversedPoint(reader);
        length = reader.U16LE();
        const std::uint16_t options = reader.U16LE();
        // The rectangle is there when either option is set, stored left, top, right, bottom,
        // unlike the reversed boxes elsewhere.
        if ((options & (ETO_OPAQUE | ETO_CLIPPED)) != 0) {
            const double left = I16(reader);
            const double top = I16(reader);
            const double right = I16(reader);
            const TBox box{left, top, right, static_cast<double>(I16(reader))};
            if ((options & ETO_OPAQUE) != 0) {
                // The background is filled before any text is drawn.
                dc_.FillBackground(box);
            }
            if ((options & ETO_CLIPPED) != 0) {
                clip = box;
            }
        }
    } else {
        length = reader.U16LE();
    }
    const TDrawingState& state = dc_.State();
    // Decoded with the selected font's character set and face, so a pi face goes through its
    // symbol table.
    const TDecodedText text = DecodeAnsi(reader.Bytes(length), state.CharSet, state.Font.Face);
    // An odd length is followed by one pad byte; the min keeps a record that ends right after the
    // string from throwing.
    reader.Skip(std::min<std::size_t>(length % 2, reader.Remaining())); // padded to whole words
    std::vector<double> advances;
    if (!extended) {
        reference = ReadReversedPoint(reader);
    } else if (reader.Remaining() >= std::size_t{2} * length) {
        for (std::uint16_t i = 0; i < length; ++i) {
            advances.push_back(I16(reader));
        }
    }
    dc_.Text(reference, text, advances, clip);
}

void WmfPlayer::Dib(ByteReader& reader, std::uint16_t function) {
    const std::uint32_t rop = reader.U32LE();
    // Without a bitmap the record has no source: its fields end at the destination.
    const bool withBitmap = function == META_STRETCHDIB ||
                            reader.Remaining() > (function == META_DIBBITBLT ? 14u : 18u);
    if (!withBitmap) {
        reader.Skip(function == META_DIBBITBLT ? 6 : 10); // the source's place and size, reserved
        const double height = I16(reader);
        const double width = I16(reader);
        const TPointF dest = ReadReversedPoint(reader);
        if (const auto brush = PaintOf(rop, dc_.State().Brush)) {
            dc_.FillBox({dest.X, dest.Y, dest.X + width, dest.Y + height}, *brush);
        }
        return;
    }
    // StretchDib alone has a colour-use field before the placement.
    if (function == META_STRETCHDIB) {
        reader.Skip(2); // colour use
    }
    // DibBitBlt stores no source size, so its source takes the destination's.
    auto [source, width, height, dest] = ReadBlt(reader, function != META_DIBBITBLT);
    // Source rows count from the bitmap's bottom only for StretchDib.
    source.FromBottom = function == META_STRETCHDIB;
    // The rest is the packed bitmap.
    if (const auto bitmap = ReadPackedDib(reader.Bytes(reader.Remaining()))) {
        // A bitmap that cannot be read, or a source part SourcePart cannot give, draws nothing.
        if (const auto part = SourcePart(*bitmap, source)) {
            dc_.Bitmap(dest, {width, height}, *part, BlitMix(rop));
        }
    }
}

void WmfPlayer::OldBlt(ByteReader& reader, bool stretch) {
    const std::uint32_t rop = reader.U32LE();
    // A source size is stored only in the stretching form.
    const auto [source, width, height, dest] = ReadBlt(reader, stretch);
    // Nothing after the placement means the record has no bitmap.
    if (reader.Remaining() == 0) {
        // No bitmap: the record paints with the brush, or black or white.
        if (const auto brush = PaintOf(rop, dc_.State().Brush)) {
            dc_.FillBox({dest.X, dest.Y, dest.X + width, dest.Y + height}, *brush);
        }
        return;
    }
    // The rest is a device-dependent bitmap, read by ReadBitmap16 rather than as a packed DIB.
    if (const auto bitmap = ReadBitmap16(reader.Bytes(reader.Remaining()))) {
        if (const auto part = SourcePart(*bitmap, source)) {
            dc_.Bitmap(dest, {width, height}, *part, BlitMix(rop));
        }
    }
}

void WmfPlayer::DibToDevice(ByteReader& reader) {
    reader.Skip(6); // colour use, scan count, first scan
    // Rows count from the bitmap's bottom.
    TSourceRect source;
    source.FromBottom = true;
    source.Y = I16(reader);
    source.X = I16(reader);
    source.Height = I16(reader);
    source.Width = I16(reader);
    const TPointF dest = ReadReversedPoint(reader);
    if (const auto bitmap = ReadPackedDib(reader.Bytes(reader.Remaining()))) {
        if (const auto part = SourcePart(*bitmap, source)) {
            // The source's size is also the destination's, so this record never stretches.
            dc_.Bitmap(dest, {source.Width, source.Height}, *part);
        }
    }
}

} // namespace

void PlayWindows(std::span<const std::uint8_t> bytes, const TMetafileHeader& header, Canvas& canvas,
                 const TRect& target, TSkippedRecords* skipped) {
    // One player for the whole file, so objects and state carry from record to record.
    WmfPlayer player(header, canvas, target);
    std::size_t offset = header.FirstRecord;
    // offset <= size guards the subtraction; fewer than 6 bytes left means no record header fits
    // and playback ends.
    while (offset <= bytes.size() && bytes.size() - offset >= kWmfRecordHeaderSize) {
        ByteReader head(bytes.subspan(offset), messages::kInvalidMetafile);
        // Widened to 64 bits before doubling: 0x80000000 words is 2^32 bytes, which then fails the
        // check below instead of wrapping to 0.
        const std::uint64_t size = static_cast<std::uint64_t>(head.U32LE()) * 2; // in words
        const std::uint16_t function = head.U16LE();
        // A size below the record header's would never move offset forward, so it ends playback,
        // as does one running past the end.
        if (function == META_EOF || size < kWmfRecordHeaderSize || size > bytes.size() - offset) {
            return;
        }
        // Bounded to this record's parameters, so a handler cannot read into the next record.
        ByteReader reader(bytes.subspan(offset + kWmfRecordHeaderSize,
                                        static_cast<std::size_t>(size) - kWmfRecordHeaderSize),
                          messages::kInvalidMetafile);
        try {
            // Counts only functions with no handler; a handler that throws is not counted.
            if (!player.Play(function, reader) && skipped != nullptr) {
                ++(*skipped)[function];
            }
        } catch (const EInvalidGraphic&) {
            // A record too short for its own fields: its size is sound, so the next one is found.
        }
        // Moves on by the whole stated size, however much the handler read or whether it threw.
        offset += static_cast<std::size_t>(size);
    }
}

} // namespace quarnel::metafile
