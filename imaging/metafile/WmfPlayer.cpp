/*
 * Plays a Windows metafile: PlayWindows walks the records from the header's first record, each a
 * size in 16-bit words and a function number, and hands each body to WmfPlayer::Play in its own
 * ByteReader. Play reads the fields of the functions it knows and changes the drawing state, adds
 * or removes handle-table objects, or draws through TDeviceContext. Objects go in at the lowest
 * free index, so the indices later records name match creation order with deleted slots reused. A
 * field read past its record's end throws, and PlayWindows stops there.
 */
#include "imaging/Exceptions.h"
#include "imaging/metafile/Dib.h"
#include "imaging/metafile/GdiValues.h"
#include "imaging/metafile/Players.h"
#include "imaging/metafile/RecordReading.h"
#include "imaging/metafile/TextDecoding.h"

namespace quarnel::metafile {
namespace {

enum MetaFunction : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
};

constexpr std::size_t kRecordHeaderSize = 6;
constexpr std::size_t kFaceNameBytes = 32;

// Rectangles are stored bottom, right, top, left.
TBox ReadReversedBox(ByteReader& reader) {
    // The reads must stay in this order; left is the last field and is read straight into the
    // result.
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

class WmfPlayer {
public:
    WmfPlayer(const TMetafileHeader& header, Canvas& canvas, const TRect& target)
        : mapper_({1, 1}, TAxisMap{}), dc_(canvas, mapper_, InitialMapping(header, target)),
          objects_(header.Handles) {}

    void Play(std::uint16_t function, ByteReader& reader);

private:
    // The bounding box fills the target; the file's window records change the box's side.
    static TMapping InitialMapping(const TMetafileHeader& header, const TRect& target);
    void CreateFont(ByteReader& reader);
    void Select(std::uint16_t index);
    void Text(ByteReader& reader, bool extended);
    void Dib(ByteReader& reader, std::uint16_t function);

    // Declared before dc_, which keeps a reference to it; members are built in declaration order,
    // so moving it after dc_ would hand dc_ an unbuilt mapper.
    TCoordinateMapper mapper_;
    TDeviceContext dc_;
    TObjectTable objects_;
};

// Window is the bounding box, viewport the target: a box from (0,0) to (1000,500) into a 100 × 50
// target at (10,20) scales both axes by 0.1 and sends (0,0) to (10,20). Only window records change
// it later, so the viewport stays on the target.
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

void WmfPlayer::Play(std::uint16_t function, ByteReader& reader) {
    TDrawingState& state = dc_.State();
    switch (function) {
    case META_SETWINDOWORG:
        state.Mapping.WindowOrg = ReadReversedPoint(reader);
        break;
    case META_SETWINDOWEXT:
        state.Mapping.WindowExt = ReadReversedPoint(reader);
        break;
    case META_SETBKMODE:
        // Any mode other than TRANSPARENT counts as opaque.
        state.OpaqueBackground = reader.U16LE() != TRANSPARENT;
        break;
    case META_SETPOLYFILLMODE:
        // Only WINDING sets winding fill; every other value clears it.
        state.WindingFill = reader.U16LE() == WINDING;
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
        // Signed: a negative value counts back from the newest saved state.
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
        // A zero width makes the pen cosmetic; when the table is full, Add returns false and the
        // pen is dropped.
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
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEREGION:
        // Objects never drawn with still take a slot, so the indices of later objects match the
        // ones the file's records name.
        objects_.Add(TOtherObject{});
        break;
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
        // Summed in 64 bits, so up to 65535 counts of any 32-bit size cannot wrap.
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
        // Corner height is stored before width, and both before the box.
        const double height = I16(reader);
        const double width = I16(reader);
        dc_.RoundRect(ReadReversedBox(reader), width, height);
        break;
    }
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        // The end point is stored before the start, and both before the box, which the call's
        // arguments read last.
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
        break;
    }
}

void WmfPlayer::CreateFont(ByteReader& reader) {
    TFont font;
    font.Height = I16(reader);
    reader.Skip(2); // width
    // The angle is stored in tenths of a degree: 900 gives 90.
    font.AngleDegrees = I16(reader) / 10.0;
    reader.Skip(2); // orientation
    font.Weight = I16(reader);
    font.Italic = reader.U8() != 0;
    font.Underline = reader.U8() != 0;
    font.StrikeOut = reader.U8() != 0;
    reader.Skip(5); // character set, precisions, quality, pitch and family
    // UpTo does not throw, so a record cut inside the face still yields the font; the name ends at
    // the first zero byte, or uses every byte taken when there is none.
    const auto face = reader.UpTo(kFaceNameBytes);
    std::size_t length = 0;
    while (length < face.size() && face[length] != 0) {
        ++length;
    }
    font.Face = Cp1252ToUtf8(face.first(length));
    objects_.Add(font);
}

void WmfPlayer::Select(std::uint16_t index) {
    // An index with no object leaves the selection unchanged.
    if (const TGdiObject* object = objects_.Get(index)) {
        dc_.Select(*object);
    }
}

// The two kinds store fields in different orders: the extended one puts point, length and options
// before the string, the plain one puts the length, then the string, then the point.
void WmfPlayer::Text(ByteReader& reader, bool extended) {
    TPointF reference;
    std::uint16_t length = 0;
    if (extended) {
        reference = ReadReversedPoint(reader);
        length = reader.U16LE();
        const std::uint16_t options = reader.U16LE();
        // The rectangle is present when either flag is set and is stored left, top, right, bottom,
        // unlike the reversed boxes; only the opaque flag uses it, filling it before the text.
        if ((options & (ETO_OPAQUE | ETO_CLIPPED)) != 0) {
            const double left = I16(reader);
            const double top = I16(reader);
            const double right = I16(reader);
            const TBox box{left, top, right, static_cast<double>(I16(reader))};
            if ((options & ETO_OPAQUE) != 0) {
                dc_.FillBackground(box);
            }
        }
    } else {
        length = reader.U16LE();
    }
    const std::string text = Cp1252ToUtf8(reader.Bytes(length));
    if (!extended) {
        // For example a length of 5 skips one byte, so the point is read from a word boundary.
        reader.Skip(length % 2); // the string is padded to whole words
        reference = ReadReversedPoint(reader);
    }
    const TDrawingState& state = dc_.State();
    // With update-current-position set, the stored point is ignored and the text starts at the
    // current position.
    dc_.Text(state.UpdateCurrentPosition ? state.Position : reference, text);
}

void WmfPlayer::Dib(ByteReader& reader, std::uint16_t function) {
    reader.Skip(4); // raster operation
    // The three bitmap records share their tail but differ in front: only STRETCHDIB has the
    // colour-use word, and DIBBITBLT stores no source size.
    if (function == META_STRETCHDIB) {
        reader.Skip(2); // colour use
    }
    TSourceRect source;
    source.FromBottom = function == META_STRETCHDIB;
    if (function != META_DIBBITBLT) {
        source.Height = I16(reader);
        source.Width = I16(reader);
    }
    source.Y = I16(reader);
    source.X = I16(reader);
    const double height = I16(reader);
    const double width = I16(reader);
    const TPointF dest = ReadReversedPoint(reader);
    // DIBBITBLT copies one to one, so the source size is the destination size.
    if (function == META_DIBBITBLT) {
        source.Width = width;
        source.Height = height;
    }
    // The rest is the packed bitmap; a record without one only paints with the brush.
    if (const auto bitmap = ReadPackedDib(reader.Bytes(reader.Remaining()))) {
        // Nothing is drawn when the bytes make no bitmap or SourcePart gives no part.
        if (const auto part = SourcePart(*bitmap, source)) {
            dc_.Bitmap(dest, {width, height}, *part);
        }
    }
}

} // namespace

void PlayWindows(std::span<const std::uint8_t> bytes, const TMetafileHeader& header, Canvas& canvas,
                 const TRect& target) {
    WmfPlayer player(header, canvas, target);
    std::size_t offset = header.FirstRecord;
    // Testing offset against the size first keeps the subtraction from wrapping when FirstRecord
    // lies past the end; fewer than six bytes left cannot hold a record header.
    while (offset <= bytes.size() && bytes.size() - offset >= kRecordHeaderSize) {
        ByteReader head(bytes.subspan(offset), messages::kInvalidMetafile);
        // Widening before doubling keeps a large word count from wrapping.
        const std::uint64_t size = static_cast<std::uint64_t>(head.U32LE()) * 2; // in words
        const std::uint16_t function = head.U16LE();
        // A size below the header would make the body length wrap and one past the end would
        // overrun, so both stop playing; as size is at least six, offset always advances and the
        // loop ends.
        if (function == META_EOF || size < kRecordHeaderSize || size > bytes.size() - offset) {
            return;
        }
        // The body has its own reader, so a field read beyond this record throws instead of
        // reading into the next one.
        ByteReader reader(bytes.subspan(offset + kRecordHeaderSize,
                                        static_cast<std::size_t>(size) - kRecordHeaderSize),
                          messages::kInvalidMetafile);
        try {
            player.Play(function, reader);
        } catch (const EInvalidGraphic&) {
            return; // a record too short for its own fields
        }
        offset += static_cast<std::size_t>(size);
    }
}

} // namespace quarnel::metafile
