// SPDX-License-Identifier: MIT
#include "imaging/Exceptions.h"
#include "pictures/metafile/Dib.h"
#include "pictures/metafile/GdiValues.h"
#include "pictures/metafile/Players.h"
#include "pictures/metafile/RecordReading.h"
#include "pictures/metafile/TextDecoding.h"

namespace quarnel::metafile {
namespace {

enum MetaFunction : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_CREATEPALETTE = 0x00F7,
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

constexpr std::size_t kWmfRecordHeaderSize = 6;
constexpr std::size_t kFaceNameBytes = 32;

// A region object: its bounds, then scans of rows, each with its left and right edges.
TRegion ReadRegion(ByteReader& reader) {
    reader.Skip(10); // next in chain, object type and count, size
    const std::uint16_t scans = reader.U16LE();
    reader.Skip(2); // the longest scan
    const TBox bounds{static_cast<double>(I16(reader)), static_cast<double>(I16(reader)),
                      static_cast<double>(I16(reader)), static_cast<double>(I16(reader))};
    TRegion region;
    if (scans == 0) {
        region.Rects.push_back(bounds);
    }
    for (std::uint16_t scan = 0; scan < scans; ++scan) {
        const std::uint16_t count = reader.U16LE();
        const double top = I16(reader);
        const double bottom = I16(reader);
        for (std::uint16_t i = 0; i + 1 < count; i += 2) {
            const double left = I16(reader);
            region.Rects.push_back({left, top, static_cast<double>(I16(reader)), bottom});
        }
        reader.Skip(2 * (count % 2) + 2); // an odd edge, the count again
    }
    return region;
}

// Rectangles are stored bottom, right, top, left.
TBox ReadReversedBox(ByteReader& reader) {
    const double bottom = I16(reader);
    const double right = I16(reader);
    const double top = I16(reader);
    return {static_cast<double>(I16(reader)), top, right, bottom};
}

// Points in most records are stored y first.
TPointF ReadReversedPoint(ByteReader& reader) {
    const double y = I16(reader);
    return {static_cast<double>(I16(reader)), y};
}

// Where a bit-block transfer takes its bitmap from and puts it, stored backwards: the source's
// size (only where it may differ from the destination's), its place, then the destination's
// size and place.
struct BltPlacement {
    TSourceRect Source;
    double Width;
    double Height;
    TPointF Dest;
};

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
    if (!withSourceSize) {
        blt.Source.Width = blt.Width;
        blt.Source.Height = blt.Height;
    }
    return blt;
}

class WmfPlayer {
public:
    WmfPlayer(const TMetafileHeader& header, Canvas& canvas, const TRect& target)
        : mapper_({1, 1}, TAxisMap{}), dc_(canvas, mapper_, InitialMapping(header, target)),
          objects_(header.Handles) {}

    // False for a record that the player passes over.
    bool Play(std::uint16_t function, ByteReader& reader);

private:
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

    TCoordinateMapper mapper_;
    TDeviceContext dc_;
    TObjectTable objects_;
};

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

bool WmfPlayer::Play(std::uint16_t function, ByteReader& reader) {
    TDrawingState& state = dc_.State();
    switch (function) {
    // The placement belongs to the caller: the file's map mode and viewport change nothing.
    case META_SETMAPMODE:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETVIEWPORTORG:
    case META_SCALEVIEWPORTEXT:
        break;
    case META_OFFSETWINDOWORG: {
        const TPointF offset = ReadReversedPoint(reader);
        state.Mapping.WindowOrg.X += offset.X;
        state.Mapping.WindowOrg.Y += offset.Y;
        break;
    }
    case META_SCALEWINDOWEXT:
        ScaleWindow(reader);
        break;
    case META_INTERSECTCLIPRECT:
        dc_.ClipBox(ReadReversedBox(reader), TClipMode::Intersect);
        break;
    case META_EXCLUDECLIPRECT:
        dc_.ClipBox(ReadReversedBox(reader), TClipMode::Difference);
        break;
    case META_SELECTCLIPREGION:
        if (const TRegion* region = RegionAt(reader.U16LE())) {
            dc_.ClipRegion(*region, TClipMode::Replace);
        } else {
            dc_.ResetClip();
        }
        break;
    case META_FILLREGION: {
        const TRegion* region = RegionAt(reader.U16LE());
        const TGdiObject* brush = objects_.Get(reader.U16LE());
        if (region != nullptr && brush != nullptr && std::holds_alternative<TBrush>(*brush)) {
            dc_.FillRegion(*region, std::get<TBrush>(*brush));
        }
        break;
    }
    case META_PAINTREGION:
        if (const TRegion* region = RegionAt(reader.U16LE())) {
            dc_.FillRegion(*region, state.Brush);
        }
        break;
    case META_INVERTREGION:
        if (const TRegion* region = RegionAt(reader.U16LE())) {
            dc_.InvertRegion(*region);
        }
        break;
    case META_FRAMEREGION: {
        const TRegion* region = RegionAt(reader.U16LE());
        const TGdiObject* brush = objects_.Get(reader.U16LE());
        const double height = I16(reader);
        const double width = I16(reader);
        if (region != nullptr && brush != nullptr && std::holds_alternative<TBrush>(*brush)) {
            dc_.FrameRegion(*region, std::get<TBrush>(*brush), width, height);
        }
        break;
    }
    case META_SETPIXEL: {
        const TColor color = ColorRef(reader.U32LE());
        dc_.SetPixel(ReadReversedPoint(reader), color);
        break;
    }
    case META_BITBLT:
    case META_STRETCHBLT:
        OldBlt(reader, function == META_STRETCHBLT);
        break;
    case META_SETDIBTODEV:
        DibToDevice(reader);
        break;
    case META_PATBLT: {
        const std::uint32_t rop = reader.U32LE();
        const double height = I16(reader);
        const double width = I16(reader);
        const TPointF corner = ReadReversedPoint(reader);
        if (const auto brush = PaintOf(rop, state.Brush)) {
            dc_.FillBox({corner.X, corner.Y, corner.X + width, corner.Y + height}, *brush);
        }
        break;
    }
    case META_SETWINDOWORG:
        state.Mapping.WindowOrg = ReadReversedPoint(reader);
        break;
    case META_SETWINDOWEXT:
        state.Mapping.WindowExt = ReadReversedPoint(reader);
        break;
    case META_SETBKMODE:
        state.OpaqueBackground = reader.U16LE() != TRANSPARENT;
        break;
    case META_SETPOLYFILLMODE:
        state.WindingFill = reader.U16LE() == WINDING;
        break;
    case META_SETROP2:
        state.Rop2 = reader.U16LE();
        break;
    case META_SETTEXTALIGN:
        ApplyTextAlign(state, reader.U16LE());
        break;
    case META_SETTEXTCOLOR:
        state.TextColor = ColorRef(reader.U32LE());
        break;
    case META_SETBKCOLOR:
        state.BackColor = ColorRef(reader.U32LE());
        break;
    case META_SAVEDC:
        dc_.Save();
        break;
    case META_RESTOREDC:
        dc_.Restore(I16(reader));
        break;
    case META_SELECTOBJECT:
        Select(reader.U16LE());
        break;
    case META_DELETEOBJECT:
        objects_.Remove(reader.U16LE());
        break;
    case META_CREATEPENINDIRECT: {
        const std::uint16_t style = reader.U16LE();
        const double width = I16(reader);
        reader.Skip(2); // the unused y of the width
        objects_.Add(MakePen(style, width, ColorRef(reader.U32LE())));
        break;
    }
    case META_CREATEBRUSHINDIRECT: {
        const std::uint16_t style = reader.U16LE();
        const TColor color = ColorRef(reader.U32LE());
        objects_.Add(MakeBrush(style, color, reader.U16LE()));
        break;
    }
    case META_CREATEFONTINDIRECT:
        CreateFont(reader);
        break;
    case META_CREATEPALETTE:
    case META_CREATEPATTERNBRUSH:
        objects_.Add(TOtherObject{});
        break;
    case META_DIBCREATEPATTERNBRUSH:
        CreatePatternBrush(reader);
        break;
    case META_CREATEREGION: {
        // A region cut short still takes its place in the table.
        TGdiObject region = TOtherObject{};
        try {
            region = ReadRegion(reader);
        } catch (const EInvalidGraphic&) {
        }
        objects_.Add(std::move(region));
        break;
    }
    case META_MOVETO:
        dc_.MoveTo(ReadReversedPoint(reader));
        break;
    case META_LINETO:
        dc_.LineTo(ReadReversedPoint(reader));
        break;
    case META_POLYLINE:
        dc_.Polyline(ReadPoints(reader, reader.U16LE(), true));
        break;
    case META_POLYGON:
        dc_.Polygons({ReadPoints(reader, reader.U16LE(), true)});
        break;
    case META_POLYPOLYGON: {
        const std::vector<std::uint32_t> counts = ReadCounts(reader, reader.U16LE(), true);
        std::uint64_t total = 0;
        for (const std::uint32_t count : counts) {
            total += count;
        }
        dc_.Polygons(SplitPolygons(ReadPoints(reader, total, true), counts));
        break;
    }
    case META_RECTANGLE:
        dc_.Rectangle(ReadReversedBox(reader));
        break;
    case META_ELLIPSE:
        dc_.Ellipse(ReadReversedBox(reader));
        break;
    case META_ROUNDRECT: {
        const double height = I16(reader);
        const double width = I16(reader);
        dc_.RoundRect(ReadReversedBox(reader), width, height);
        break;
    }
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        const TPointF end = ReadReversedPoint(reader);
        const TPointF start = ReadReversedPoint(reader);
        dc_.Arc(function == META_ARC   ? TDeviceContext::ArcKind::Open
                : function == META_PIE ? TDeviceContext::ArcKind::Pie
                                       : TDeviceContext::ArcKind::Chord,
                ReadReversedBox(reader), start, end);
        break;
    }
    case META_TEXTOUT:
    case META_EXTTEXTOUT:
        Text(reader, function == META_EXTTEXTOUT);
        break;
    case META_STRETCHDIB:
    case META_DIBSTRETCHBLT:
    case META_DIBBITBLT:
        Dib(reader, function);
        break;
    default:
        return false;
    }
    return true;
}

void WmfPlayer::ScaleWindow(ByteReader& reader) {
    const double yDenom = I16(reader);
    const double yNum = I16(reader);
    const double xDenom = I16(reader);
    const double xNum = I16(reader);
    if (xDenom != 0 && yDenom != 0) {
        TPointF& extent = dc_.State().Mapping.WindowExt;
        extent = {extent.X * xNum / xDenom, extent.Y * yNum / yDenom};
    }
}

void WmfPlayer::CreatePatternBrush(ByteReader& reader) {
    reader.Skip(4); // style, colour use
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

const TRegion* WmfPlayer::RegionAt(std::uint16_t index) const {
    const TGdiObject* object = objects_.Get(index);
    return object != nullptr ? std::get_if<TRegion>(object) : nullptr;
}

void WmfPlayer::CreateFont(ByteReader& reader) {
    TLogFont log;
    TFont& font = log.Font;
    font.Height = I16(reader);
    font.Width = std::abs(I16(reader));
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
    while (length < face.size() && face[length] != 0) {
        ++length;
    }
    font.Face = Cp1252ToUtf8(face.first(length));
    objects_.Add(log);
}

void WmfPlayer::Select(std::uint16_t index) {
    if (const TGdiObject* object = objects_.Get(index)) {
        dc_.Select(*object);
    }
}

void WmfPlayer::Text(ByteReader& reader, bool extended) {
    TPointF reference;
    std::uint16_t length = 0;
    std::optional<TBox> clip;
    if (extended) {
        reference = ReadReversedPoint(reader);
        length = reader.U16LE();
        const std::uint16_t options = reader.U16LE();
        if ((options & (ETO_OPAQUE | ETO_CLIPPED)) != 0) {
            const double left = I16(reader);
            const double top = I16(reader);
            const double right = I16(reader);
            const TBox box{left, top, right, static_cast<double>(I16(reader))};
            if ((options & ETO_OPAQUE) != 0) {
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
    const TDecodedText text = DecodeAnsi(reader.Bytes(length), state.CharSet, state.Font.Face);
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
    if (function == META_STRETCHDIB) {
        reader.Skip(2); // colour use
    }
    auto [source, width, height, dest] = ReadBlt(reader, function != META_DIBBITBLT);
    source.FromBottom = function == META_STRETCHDIB;
    // The rest is the packed bitmap.
    if (const auto bitmap = ReadPackedDib(reader.Bytes(reader.Remaining()))) {
        if (const auto part = SourcePart(*bitmap, source)) {
            dc_.Bitmap(dest, {width, height}, *part);
        }
    }
}

void WmfPlayer::OldBlt(ByteReader& reader, bool stretch) {
    const std::uint32_t rop = reader.U32LE();
    const auto [source, width, height, dest] = ReadBlt(reader, stretch);
    if (reader.Remaining() == 0) {
        // No bitmap: the record paints with the brush, or black or white.
        if (const auto brush = PaintOf(rop, dc_.State().Brush)) {
            dc_.FillBox({dest.X, dest.Y, dest.X + width, dest.Y + height}, *brush);
        }
        return;
    }
    if (const auto bitmap = ReadBitmap16(reader.Bytes(reader.Remaining()))) {
        if (const auto part = SourcePart(*bitmap, source)) {
            dc_.Bitmap(dest, {width, height}, *part);
        }
    }
}

void WmfPlayer::DibToDevice(ByteReader& reader) {
    reader.Skip(6); // colour use, scan count, first scan
    TSourceRect source;
    source.FromBottom = true;
    source.Y = I16(reader);
    source.X = I16(reader);
    source.Height = I16(reader);
    source.Width = I16(reader);
    const TPointF dest = ReadReversedPoint(reader);
    if (const auto bitmap = ReadPackedDib(reader.Bytes(reader.Remaining()))) {
        if (const auto part = SourcePart(*bitmap, source)) {
            dc_.Bitmap(dest, {source.Width, source.Height}, *part);
        }
    }
}

} // namespace

void PlayWindows(std::span<const std::uint8_t> bytes, const TMetafileHeader& header, Canvas& canvas,
                 const TRect& target, TSkippedRecords* skipped) {
    WmfPlayer player(header, canvas, target);
    std::size_t offset = header.FirstRecord;
    while (offset <= bytes.size() && bytes.size() - offset >= kWmfRecordHeaderSize) {
        ByteReader head(bytes.subspan(offset), messages::kInvalidMetafile);
        const std::uint64_t size = static_cast<std::uint64_t>(head.U32LE()) * 2; // in words
        const std::uint16_t function = head.U16LE();
        if (function == META_EOF || size < kWmfRecordHeaderSize || size > bytes.size() - offset) {
            return;
        }
        ByteReader reader(bytes.subspan(offset + kWmfRecordHeaderSize,
                                        static_cast<std::size_t>(size) - kWmfRecordHeaderSize),
                          messages::kInvalidMetafile);
        try {
            if (!player.Play(function, reader) && skipped != nullptr) {
                ++(*skipped)[function];
            }
        } catch (const EInvalidGraphic&) {
            // A record too short for its own fields: its size is sound, so the next one is found.
        }
        offset += static_cast<std::size_t>(size);
    }
}

} // namespace quarnel::metafile
