// SPDX-License-Identifier: MIT
#include "imaging/Exceptions.h"
#include "pictures/metafile/Dib.h"
#include "pictures/metafile/EmfPlusPlayer.h"
#include "pictures/metafile/GdiValues.h"
#include "pictures/metafile/Players.h"
#include "pictures/metafile/RecordReading.h"
#include "pictures/metafile/TextDecoding.h"

#include <array>

namespace quarnel::metafile {
namespace {

// Record types are numbered as in the enhanced metafile format. HandlerOf sizes its table by
// kEmrTypes, so any new type must be listed above it.
enum EmrType : std::uint32_t {
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SCALEVIEWPORTEXTEX = 31,
    EMR_SCALEWINDOWEXTEX = 32,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ANGLEARC = 41,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_CREATEPALETTE = 49,
    EMR_LINETO = 54,
    EMR_ARCTO = 55,
    EMR_POLYDRAW = 56,
    EMR_SETARCDIRECTION = 57,
    EMR_SETMITERLIMIT = 58,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_FLATTENPATH = 65,
    EMR_SELECTCLIPPATH = 67,
    EMR_ABORTPATH = 68,
    EMR_GDICOMMENT = 70,
    EMR_FILLRGN = 71,
    EMR_FRAMERGN = 72,
    EMR_INVERTRGN = 73,
    EMR_PAINTRGN = 74,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_PLGBLT = 79,
    EMR_SETDIBITSTODEVICE = 80,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_POLYDRAW16 = 92,
    EMR_CREATEMONOBRUSH = 93,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
    EMR_POLYTEXTOUTA = 96,
    EMR_POLYTEXTOUTW = 97,
    EMR_MASKBLT = 98,
    EMR_SMALLTEXTOUT = 108,
    EMR_ALPHABLEND = 114,
    EMR_TRANSPARENTBLT = 116,
    EMR_GRADIENTFILL = 118,
    kEmrTypes, // above every type played
};

constexpr std::uint32_t ETO_NO_RECT = 0x100;
constexpr std::uint32_t ETO_SMALL_CHARS = 0x200;
constexpr std::uint32_t AC_SRC_ALPHA = 1;
constexpr std::uint32_t GRADIENT_FILL_RECT_V = 1;
constexpr std::uint32_t GRADIENT_FILL_TRIANGLE = 2;
// Where the text records' EMRTEXT structures start, and the size of each.
constexpr std::size_t kExtTextOutText = 36;
constexpr std::size_t kPolyTextOutTexts = 40;
constexpr std::size_t kEmrTextSize = 40;

// The type and then the size, each 32 bits.
constexpr std::size_t kEmfRecordHeaderSize = 8;
// Some writers (zint) count fewer handles in the header than they name: an object is made at
// the index its record names, up to a bound that keeps the table small.
constexpr std::size_t kMostObjectIndices = 65536;
// A record's bounds rectangle: four 32-bit values, which the drawing code passes over.
constexpr std::size_t kBoundsSize = 16;
// When this high bit is set, a handle names a stock object, and the other bits are its stock
// index.
constexpr std::uint32_t kStockFlag = 0x80000000;
// The face name is 32 UTF-16 units, or 64 bytes.
constexpr std::size_t kFaceNameChars = 32;
// The region data header: header size, type, rectangle count, data size and bounds, 32 bytes
// before the rectangles.
constexpr std::uint32_t kRegionHeaderSize = 32;
constexpr std::uint32_t kEmfPlusMark = 0x2B464D45; // "EMF+"

// Reads signed 32-bit values in the order left, top, right, bottom.
TBox ReadBox(ByteReader& reader) {
    const double left = I32(reader);
    const double top = I32(reader);
    const double right = I32(reader);
    return {left, top, right, static_cast<double>(I32(reader))};
}

std::optional<TXForm> ReadXForm(ByteReader& reader) {
    // A braced initialiser is evaluated left to right, so the six floats are read in file order:
    // M11, M12, M21, M22, Dx, Dy.
    const TXForm form{F32(reader), F32(reader), F32(reader), F32(reader), F32(reader), F32(reader)};
    for (const double value : {form.M11, form.M12, form.M21, form.M22, form.Dx, form.Dy}) {
        // A NaN or infinite entry yields nothing, so callers keep the transform they already had.
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return form;
}

// Everything in the record after offset, up to count bytes; empty when it lies outside.
std::span<const std::uint8_t> Part(std::span<const std::uint8_t> record, std::uint32_t offset,
                                   std::uint64_t count) {
    // The offset is tested first and then the count against what remains, so offset plus count is
    // never formed and cannot overflow. For example, offset 100 with count 30 in a 120-byte record
    // gives an empty span.
    if (offset > record.size() || count > record.size() - offset) {
        return {};
    }
    return record.subspan(offset, static_cast<std::size_t>(count));
}

// Where a record keeps its bitmap's info header and pixels, from the record's start.
struct TDibPlace {
    // Every offset counts from the start of the whole record, not from the fields after its
    // header.
    std::uint32_t InfoOffset, InfoSize, BitsOffset, BitsSize;
};

// The four values are read in file order: info offset, info size, bits offset, bits size.
TDibPlace ReadDibPlace(ByteReader& reader) {
    const std::uint32_t infoOffset = reader.U32LE();
    const std::uint32_t infoSize = reader.U32LE();
    const std::uint32_t bitsOffset = reader.U32LE();
    return {infoOffset, infoSize, bitsOffset, reader.U32LE()};
}

// A region's rectangles; nothing when the data does not hold them.
std::optional<std::vector<TBox>> ReadRegion(std::span<const std::uint8_t> data) {
    if (data.size() < kRegionHeaderSize) {
        return std::nullopt;
    }
    ByteReader reader(data, messages::kInvalidMetafile);
    reader.Skip(8); // header size, type
    const std::uint32_t count = reader.U32LE();
    reader.Skip(20); // size, bounds
    // Each rectangle takes 16 bytes, so 48 remaining bytes allow at most 3. A larger count rejects
    // the whole region instead of reading a part of it.
    if (count > reader.Remaining() / 16) {
        return std::nullopt;
    }
    std::vector<TBox> rects;
    rects.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        rects.push_back(ReadBox(reader));
    }
    return rects;
}

// Builds the map from device pixels to target pixels. With a frame from 0 to 10000 (100 mm), a
// target 500 wide and 4 device pixels per mm, the scale is 500/10000 = 0.05 per 0.01 mm. That is
// 100/4 × 0.05 = 1.25 target pixels per device pixel, the same as 500 pixels over 400.
TAxisMap DeviceToTarget(const TMetafileHeader& header, const TRect& target) {
    // The frame (0.01 mm) fills the target; without a frame, the bounds (device pixels) do.
    auto axis = [](double pixelsPerMm, double frameFrom, double frameTo, double boundsFrom,
                   double boundsTo, int targetFrom, int targetSize) {
        if (frameTo != frameFrom) {
            const double scale = targetSize / (frameTo - frameFrom);
            return std::pair{100 / pixelsPerMm * scale, targetFrom - frameFrom * scale};
        }
        if (boundsTo != boundsFrom) {
            const double scale = targetSize / (boundsTo - boundsFrom);
            return std::pair{scale, targetFrom - boundsFrom * scale};
        }
        // With neither a frame nor bounds of any width on this axis, one device pixel maps to one
        // target pixel from the target's origin.
        return std::pair{1.0, static_cast<double>(targetFrom)};
    };
    const auto [scaleX, offsetX] =
        axis(header.DevicePixelsPerMm.X, header.Frame.Left, header.Frame.Right, header.Bounds.Left,
             header.Bounds.Right, target.Left, target.Width());
    const auto [scaleY, offsetY] =
        axis(header.DevicePixelsPerMm.Y, header.Frame.Top, header.Frame.Bottom, header.Bounds.Top,
             header.Bounds.Bottom, target.Top, target.Height());
    return {scaleX, scaleY, offsetX, offsetY};
}

class EmfPlayer {
public:
    // Members are built in declaration order. mapper_ must stay declared before dc_ and plus_,
    // because both are given it here.
    EmfPlayer(const TMetafileHeader& header, Canvas& canvas, const TRect& target,
              TSkippedRecords* skipped)
        : mapper_(header.DevicePixelsPerMm, DeviceToTarget(header, target)),
          dc_(canvas, mapper_, TMapping{}),
          objects_(std::max<std::size_t>(header.Handles, kMostObjectIndices)),
          plus_(canvas, mapper_), skipped_(skipped) {}

    // False for a record that the player passes over.
    bool Play(std::uint32_t type, std::span<const std::uint8_t> record);

private:
    // One record: its type, all its bytes, and a reader of the fields after type and size.
    struct TRecord {
        // The record type as read by PlayEnhanced.
        std::uint32_t Type;
        // Includes the 8-byte header, because offsets inside records count from the record's
        // start.
        std::span<const std::uint8_t> Bytes;
        // Refers to the reader that Play creates on its stack, so a TRecord must not outlive that
        // call.
        ByteReader& Fields;
    };
    using Handler = void (*)(EmfPlayer& player, TRecord& record);
    // The handler of each record type played; null for the others.
    static Handler HandlerOf(std::uint32_t type);

    TDrawingState& State() { return dc_.State(); }
    TMapping& Mapping() { return dc_.State().Mapping; }
    void SetMapMode(std::uint32_t mode);
    void CreatePen(ByteReader& reader);
    void CreateBrush(ByteReader& reader);
    void Poly16(std::uint32_t type, ByteReader& reader);
    void Arc(TDeviceContext::ArcKind kind, ByteReader& reader);
    void ArcTo(ByteReader& reader);
    void AngleArc(ByteReader& reader);
    // False for a comment without EMF+ records.
    bool Comment(std::span<const std::uint8_t> record);
    void Poly(std::uint32_t type, ByteReader& reader, bool small);
    void PolyPoly(bool polygon, ByteReader& reader, bool small);
    // A handle's object: one from the table, or a stock one.
    std::optional<TGdiObject> SelectedOrStock(std::uint32_t handle) const;
    void Select(std::uint32_t handle);
    void CreateFont(ByteReader& reader);
    void CreateExtPen(ByteReader& reader);
    void CreatePatternBrush(std::span<const std::uint8_t> record, bool monochrome);
    void ScaleExtent(TPointF& extent, ByteReader& reader);
    void Region(std::uint32_t type, std::span<const std::uint8_t> record);
    void ModifyWorldTransform(ByteReader& reader);
    // The EMRTEXT at the given place of a text record.
    void Text(std::span<const std::uint8_t> record, std::size_t at, bool wide);
    void PolyText(std::span<const std::uint8_t> record, bool wide);
    void SmallText(ByteReader& reader);
    void PolyDraw(ByteReader& reader, bool small);
    void GradientFill(ByteReader& reader);
    // A triangle shaded on a bitmap of its target pixels; false where the mapping turns it.
    bool ShadeTriangle(const std::array<TPointF, 3>& corners, const std::array<TColor, 3>& colors);
    void SetDibToDevice(std::span<const std::uint8_t> record);
    // AlphaBlend and TransparentBlt: a stretch with the bitmap's alpha or a transparent colour.
    void BlendBlt(std::span<const std::uint8_t> record, bool alpha);
    void StretchDib(std::span<const std::uint8_t> record);
    void Blt(std::span<const std::uint8_t> record, bool stretch);
    // The source where the mask's bits are 1; the destination stays where they are 0.
    void MaskBlt(std::span<const std::uint8_t> record);
    // The source onto a parallelogram (its mask is not used).
    void PlgBlt(std::span<const std::uint8_t> record);
    void DrawDib(std::span<const std::uint8_t> record, const TDibPlace& dib, TPointF dest,
                 TPointF destSize, const TSourceRect& source, TMix mix = TMix::Copy);

    TCoordinateMapper mapper_;
    TDeviceContext dc_;
    // Maps each record's handle index to the pen, brush, font or other object created under it.
    TObjectTable objects_;
    // Plays the EMF+ records carried in GDI comments. While it says they replace the GDI drawing,
    // the GDI records are not played.
    TEmfPlusPlayer plus_;
    // May be null. Records the player passes over are counted here by type.
    TSkippedRecords* skipped_;
};

// Comments are handled before the HidesGdi check, so EMF+ records keep playing while GDI drawing
// is hidden. A hidden record still returns true, so it is not counted as skipped. An unknown type
// returns false.
bool EmfPlayer::Play(std::uint32_t type, std::span<const std::uint8_t> record) {
    if (type == EMR_GDICOMMENT) {
        return Comment(record);
    }
    if (plus_.HidesGdi()) {
        return true; // drawn by the EMF+ records instead
    }
    const Handler handler = HandlerOf(type);
    if (handler == nullptr) {
        return false;
    }
    // PlayEnhanced only passes records of at least 8 bytes, so this subspan is always in range.
    ByteReader reader(record.subspan(kEmfRecordHeaderSize), messages::kInvalidMetafile);
    TRecord fields{type, record, reader};
    handler(*this, fields);
    return true;
}

EmfPlayer::Handler EmfPlayer::HandlerOf(std::uint32_t type) {
    using R = TRecord;
    using P = EmfPlayer;
    // Each entry pairs a record type with a capture-free lambda that adapts the record to one
    // member call. The lambdas reach the private members because they are written inside a member
    // function.
    static constexpr std::pair<std::uint32_t, Handler> kRecords[] = {
        // Mapping.
        {EMR_SETWINDOWEXTEX, [](P& p, R& r) { p.Mapping().WindowExt = ReadPoint(r.Fields, false); }},
        {EMR_SETWINDOWORGEX, [](P& p, R& r) { p.Mapping().WindowOrg = ReadPoint(r.Fields, false); }},
        {EMR_SETVIEWPORTEXTEX,
         [](P& p, R& r) { p.Mapping().ViewportExt = ReadPoint(r.Fields, false); }},
        {EMR_SETVIEWPORTORGEX,
         [](P& p, R& r) { p.Mapping().ViewportOrg = ReadPoint(r.Fields, false); }},
        {EMR_SCALEWINDOWEXTEX, [](P& p, R& r) { p.ScaleExtent(p.Mapping().WindowExt, r.Fields); }},
        {EMR_SCALEVIEWPORTEXTEX,
         [](P& p, R& r) { p.ScaleExtent(p.Mapping().ViewportExt, r.Fields); }},
        {EMR_SETMAPMODE, [](P& p, R& r) { p.SetMapMode(r.Fields.U32LE()); }},
        {EMR_SETWORLDTRANSFORM,
         [](P& p, R& r) {
             if (const auto form = ReadXForm(r.Fields)) {
                 p.Mapping().World = *form;
             }
         }},
        {EMR_MODIFYWORLDTRANSFORM, [](P& p, R& r) { p.ModifyWorldTransform(r.Fields); }},
        // Drawing state.
        {EMR_SETBKMODE,
         [](P& p, R& r) { p.State().OpaqueBackground = r.Fields.U32LE() != TRANSPARENT; }},
        {EMR_SETPOLYFILLMODE,
         [](P& p, R& r) { p.State().WindingFill = r.Fields.U32LE() == WINDING; }},
        {EMR_SETROP2, [](P& p, R& r) { p.State().Rop2 = r.Fields.U32LE(); }},
        {EMR_SETTEXTALIGN, [](P& p, R& r) { ApplyTextAlign(p.State(), r.Fields.U32LE()); }},
        {EMR_SETTEXTCOLOR, [](P& p, R& r) { p.State().TextColor = ColorRef(r.Fields.U32LE()); }},
        {EMR_SETBKCOLOR, [](P& p, R& r) { p.State().BackColor = ColorRef(r.Fields.U32LE()); }},
        {EMR_SETARCDIRECTION,
         [](P& p, R& r) { p.State().Clockwise = r.Fields.U32LE() == AD_CLOCKWISE; }},
        {EMR_SETMITERLIMIT,
         [](P& p, R& r) { p.State().MiterLimit = std::max<std::uint32_t>(1, r.Fields.U32LE()); }},
        {EMR_SAVEDC, [](P& p, R&) { p.dc_.Save(); }},
        {EMR_RESTOREDC, [](P& p, R& r) { p.dc_.Restore(I32(r.Fields)); }},
        // Objects.
        {EMR_SELECTOBJECT, [](P& p, R& r) { p.Select(r.Fields.U32LE()); }},
        {EMR_DELETEOBJECT, [](P& p, R& r) { p.objects_.Remove(r.Fields.U32LE()); }},
        {EMR_CREATEPEN, [](P& p, R& r) { p.CreatePen(r.Fields); }},
        {EMR_EXTCREATEPEN, [](P& p, R& r) { p.CreateExtPen(r.Fields); }},
        {EMR_CREATEBRUSHINDIRECT, [](P& p, R& r) { p.CreateBrush(r.Fields); }},
        {EMR_EXTCREATEFONTINDIRECTW, [](P& p, R& r) { p.CreateFont(r.Fields); }},
        {EMR_CREATEPALETTE, [](P& p, R& r) { p.objects_.Put(r.Fields.U32LE(), TOtherObject{}); }},
        {EMR_CREATEMONOBRUSH, [](P& p, R& r) { p.CreatePatternBrush(r.Bytes, true); }},
        {EMR_CREATEDIBPATTERNBRUSHPT, [](P& p, R& r) { p.CreatePatternBrush(r.Bytes, false); }},
        // Paths.
        {EMR_BEGINPATH, [](P& p, R&) { p.dc_.BeginPath(); }},
        {EMR_ENDPATH, [](P& p, R&) { p.dc_.EndPath(); }},
        {EMR_ABORTPATH, [](P& p, R&) { p.dc_.AbortPath(); }},
        {EMR_CLOSEFIGURE, [](P& p, R&) { p.dc_.CloseFigure(); }},
        {EMR_FLATTENPATH, [](P&, R&) {}}, // curves stay curves: they draw the same
        {EMR_FILLPATH, [](P& p, R&) { p.dc_.FillPath(true, false); }},
        {EMR_STROKEPATH, [](P& p, R&) { p.dc_.FillPath(false, true); }},
        {EMR_STROKEANDFILLPATH, [](P& p, R&) { p.dc_.FillPath(true, true); }},
        {EMR_SELECTCLIPPATH,
         [](P& p, R& r) {
             if (const auto mode = ClipModeOf(r.Fields.U32LE())) {
                 p.dc_.SelectClipPath(*mode);
             }
         }},
        // Clipping and regions.
        {EMR_INTERSECTCLIPRECT,
         [](P& p, R& r) { p.dc_.ClipBox(ReadBox(r.Fields), TClipMode::Intersect); }},
        {EMR_EXCLUDECLIPRECT,
         [](P& p, R& r) { p.dc_.ClipBox(ReadBox(r.Fields), TClipMode::Difference); }},
        {EMR_EXTSELECTCLIPRGN, [](P& p, R& r) { p.Region(r.Type, r.Bytes); }},
        {EMR_FILLRGN, [](P& p, R& r) { p.Region(r.Type, r.Bytes); }},
        {EMR_PAINTRGN, [](P& p, R& r) { p.Region(r.Type, r.Bytes); }},
        {EMR_FRAMERGN, [](P& p, R& r) { p.Region(r.Type, r.Bytes); }},
        {EMR_INVERTRGN, [](P& p, R& r) { p.Region(r.Type, r.Bytes); }},
        // Lines and shapes.
        {EMR_MOVETOEX, [](P& p, R& r) { p.dc_.MoveTo(ReadPoint(r.Fields, false)); }},
        {EMR_LINETO, [](P& p, R& r) { p.dc_.LineTo(ReadPoint(r.Fields, false)); }},
        {EMR_POLYBEZIER, [](P& p, R& r) { p.Poly(r.Type, r.Fields, false); }},
        {EMR_POLYGON, [](P& p, R& r) { p.Poly(r.Type, r.Fields, false); }},
        {EMR_POLYLINE, [](P& p, R& r) { p.Poly(r.Type, r.Fields, false); }},
        {EMR_POLYBEZIERTO, [](P& p, R& r) { p.Poly(r.Type, r.Fields, false); }},
        {EMR_POLYLINETO, [](P& p, R& r) { p.Poly(r.Type, r.Fields, false); }},
        {EMR_POLYBEZIER16, [](P& p, R& r) { p.Poly16(r.Type, r.Fields); }},
        {EMR_POLYGON16, [](P& p, R& r) { p.Poly16(r.Type, r.Fields); }},
        {EMR_POLYLINE16, [](P& p, R& r) { p.Poly16(r.Type, r.Fields); }},
        {EMR_POLYBEZIERTO16, [](P& p, R& r) { p.Poly16(r.Type, r.Fields); }},
        {EMR_POLYLINETO16, [](P& p, R& r) { p.Poly16(r.Type, r.Fields); }},
        {EMR_POLYPOLYLINE, [](P& p, R& r) { p.PolyPoly(false, r.Fields, false); }},
        {EMR_POLYPOLYGON, [](P& p, R& r) { p.PolyPoly(true, r.Fields, false); }},
        {EMR_POLYPOLYLINE16, [](P& p, R& r) { p.PolyPoly(false, r.Fields, true); }},
        {EMR_POLYPOLYGON16, [](P& p, R& r) { p.PolyPoly(true, r.Fields, true); }},
        {EMR_RECTANGLE, [](P& p, R& r) { p.dc_.Rectangle(ReadBox(r.Fields)); }},
        {EMR_ELLIPSE, [](P& p, R& r) { p.dc_.Ellipse(ReadBox(r.Fields)); }},
        {EMR_ROUNDRECT,
         [](P& p, R& r) {
             const TBox box = ReadBox(r.Fields);
             const TPointF corner = ReadPoint(r.Fields, false);
             p.dc_.RoundRect(box, corner.X, corner.Y);
         }},
        {EMR_ARC, [](P& p, R& r) { p.Arc(TDeviceContext::ArcKind::Open, r.Fields); }},
        {EMR_CHORD, [](P& p, R& r) { p.Arc(TDeviceContext::ArcKind::Chord, r.Fields); }},
        {EMR_PIE, [](P& p, R& r) { p.Arc(TDeviceContext::ArcKind::Pie, r.Fields); }},
        {EMR_ARCTO, [](P& p, R& r) { p.ArcTo(r.Fields); }},
        {EMR_ANGLEARC, [](P& p, R& r) { p.AngleArc(r.Fields); }},
        {EMR_POLYDRAW, [](P& p, R& r) { p.PolyDraw(r.Fields, false); }},
        {EMR_POLYDRAW16, [](P& p, R& r) { p.PolyDraw(r.Fields, true); }},
        {EMR_SETPIXELV,
         [](P& p, R& r) {
             const TPointF at = ReadPoint(r.Fields, false);
             p.dc_.SetPixel(at, ColorRef(r.Fields.U32LE()));
         }},
        {EMR_GRADIENTFILL, [](P& p, R& r) { p.GradientFill(r.Fields); }},
        // Text.
        {EMR_EXTTEXTOUTA, [](P& p, R& r) { p.Text(r.Bytes, kExtTextOutText, false); }},
        {EMR_EXTTEXTOUTW, [](P& p, R& r) { p.Text(r.Bytes, kExtTextOutText, true); }},
        {EMR_POLYTEXTOUTA, [](P& p, R& r) { p.PolyText(r.Bytes, false); }},
        {EMR_POLYTEXTOUTW, [](P& p, R& r) { p.PolyText(r.Bytes, true); }},
        {EMR_SMALLTEXTOUT, [](P& p, R& r) { p.SmallText(r.Fields); }},
        // Bitmaps.
        {EMR_SETDIBITSTODEVICE, [](P& p, R& r) { p.SetDibToDevice(r.Bytes); }},
        {EMR_ALPHABLEND, [](P& p, R& r) { p.BlendBlt(r.Bytes, true); }},
        {EMR_TRANSPARENTBLT, [](P& p, R& r) { p.BlendBlt(r.Bytes, false); }},
        {EMR_STRETCHDIBITS, [](P& p, R& r) { p.StretchDib(r.Bytes); }},
        {EMR_BITBLT, [](P& p, R& r) { p.Blt(r.Bytes, false); }},
        {EMR_STRETCHBLT, [](P& p, R& r) { p.Blt(r.Bytes, true); }},
        {EMR_MASKBLT, [](P& p, R& r) { p.MaskBlt(r.Bytes); }},
        {EMR_PLGBLT, [](P& p, R& r) { p.PlgBlt(r.Bytes); }},
    };
    // Made once, at compile time: an array indexed by record type. Types with no entry, and
    // EMR_EOF, stay null.
    static constexpr auto kTable = [] {
        std::array<Handler, kEmrTypes> table{};
        for (const auto& [recordType, handler] : kRecords) {
            table[recordType] = handler;
        }
        return table;
    }();
    // A type beyond the table, even a huge value, gets no handler instead of an out-of-range read.
    return type < kTable.size() ? kTable[type] : nullptr;
}

// A mode outside MM_TEXT to MM_ANISOTROPIC leaves the current mode in place.
void EmfPlayer::SetMapMode(std::uint32_t mode) {
    if (mode >= MM_TEXT && mode <= MM_ANISOTROPIC) {
        Mapping().Mode = static_cast<int>(mode);
    }
}

// The pen's width is stored as a point, and only its x is used.
void EmfPlayer::CreatePen(ByteReader& reader) {
    const std::uint32_t handle = reader.U32LE();
    const std::uint32_t style = reader.U32LE();
    const double width = I32(reader);
    reader.Skip(4); // the unused y of the width
    objects_.Put(handle, MakePen(style, width, ColorRef(reader.U32LE())));
}

// The fields are read in order: style, colour, then the hatch value that MakeBrush takes last.
void EmfPlayer::CreateBrush(ByteReader& reader) {
    const std::uint32_t handle = reader.U32LE();
    const std::uint32_t style = reader.U32LE();
    const TColor color = ColorRef(reader.U32LE());
    objects_.Put(handle, MakeBrush(style, color, reader.U32LE()));
}

// The 16-bit types 85 to 89 follow the same order as types 2 to 6, offset by 83. For example,
// EMR_POLYLINE16 (87) becomes EMR_POLYLINE (4), and the flag makes Poly read 16-bit points.
void EmfPlayer::Poly16(std::uint32_t type, ByteReader& reader) {
    Poly(type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER), reader, true);
}

void EmfPlayer::Arc(TDeviceContext::ArcKind kind, ByteReader& reader) {
    const TBox box = ReadBox(reader);
    const TPointF start = ReadPoint(reader, false);
    // The start point is held in a local so that it is read before the end point, which is read in
    // the call.
    dc_.Arc(kind, box, start, ReadPoint(reader, false));
}

void EmfPlayer::ArcTo(ByteReader& reader) {
    const TBox box = ReadBox(reader);
    const TPointF start = ReadPoint(reader, false);
    dc_.ArcTo(box, start, ReadPoint(reader, false));
}

// The radius is unsigned, and the start and sweep angles are 32-bit floats.
void EmfPlayer::AngleArc(ByteReader& reader) {
    const TPointF centre = ReadPoint(reader, false);
    const double radius = reader.U32LE();
    const double start = F32(reader);
    dc_.AngleArc(centre, radius, start, F32(reader));
}

// The comment's data size comes first, then the data. Only data that starts with the EMF+ mark is
// played, from the bytes after the mark. Any other comment returns false and is counted as
// skipped.
bool EmfPlayer::Comment(std::span<const std::uint8_t> record) {
    ByteReader reader(record.subspan(kEmfRecordHeaderSize), messages::kInvalidMetafile);
    const auto data = reader.UpTo(reader.U32LE());
    if (data.size() < 4 || ByteReader(data, "").U32LE() != kEmfPlusMark) {
        return false;
    }
    plus_.Play(data.subspan(4), skipped_);
    return true;
}

// A zero denominator on either axis leaves the extent unchanged. With a numerator of 1 and a
// denominator of 2, an extent of 1000 becomes 500.
void EmfPlayer::ScaleExtent(TPointF& extent, ByteReader& reader) {
    const double xNum = I32(reader);
    const double xDenom = I32(reader);
    const double yNum = I32(reader);
    const double yDenom = I32(reader);
    if (xDenom != 0 && yDenom != 0) {
        extent = {extent.X * xNum / xDenom, extent.Y * yNum / yDenom};
    }
}

// Handles all five region records. ExtSelectClipRgn gives a size and a clip mode before its
// region. The others give bounds and a size; FillRgn and FrameRgn add a brush handle, and FrameRgn
// also a frame width and height.
void EmfPlayer::Region(std::uint32_t type, std::span<const std::uint8_t> record) {
    ByteReader reader(record.subspan(kEmfRecordHeaderSize), messages::kInvalidMetafile);
    if (type == EMR_EXTSELECTCLIPRGN) {
        const std::uint32_t size = reader.U32LE();
        const auto mode = ClipModeOf(reader.U32LE());
        // Replacing the clip with a region of size 0 removes all clipping.
        if (mode == TClipMode::Replace && size == 0) {
            dc_.ResetClip(); // no region: back to no clipping
        } else if (const auto rects = ReadRegion(reader.UpTo(size)); rects && mode) {
            dc_.ClipDeviceRects(*rects, *mode);
        }
        return;
    }
    reader.Skip(kBoundsSize);
    const std::uint32_t size = reader.U32LE();
    // PaintRgn and InvertRgn use the selected brush. FillRgn and FrameRgn name their own brush,
    // and the record draws nothing if that handle holds no brush.
    TBrush brush = dc_.State().Brush;
    TPointF frame;
    if (type == EMR_FILLRGN || type == EMR_FRAMERGN) {
        const auto object = SelectedOrStock(reader.U32LE());
        const auto* chosen = object ? std::get_if<TBrush>(&*object) : nullptr;
        if (chosen == nullptr) {
            return;
        }
        brush = *chosen;
        if (type == EMR_FRAMERGN) {
            frame = ReadPoint(reader, false);
        }
    }
    if (const auto rects = ReadRegion(reader.UpTo(size))) {
        if (type == EMR_FRAMERGN) {
            dc_.FrameRegion({*rects}, brush, frame.X, frame.Y);
        } else if (type == EMR_INVERTRGN) {
            dc_.InvertRegion({*rects});
        } else {
            dc_.FillRegion({*rects}, brush);
        }
    }
}

// The bounds come first, then the point count and the points. Any type not listed goes to
// PolylineTo, which covers EMR_POLYLINETO and its 16-bit form as mapped by Poly16.
void EmfPlayer::Poly(std::uint32_t type, ByteReader& reader, bool small) {
    reader.Skip(kBoundsSize);
    const std::vector<TPointF> points = ReadPoints(reader, reader.U32LE(), small);
    switch (type) {
    case EMR_POLYBEZIER:
        dc_.PolyBezier(points, false);
        break;
    case EMR_POLYBEZIERTO:
        dc_.PolyBezier(points, true);
        break;
    case EMR_POLYGON:
        dc_.Polygons({points});
        break;
    case EMR_POLYLINE:
        dc_.Polyline(points);
        break;
    default:
        dc_.PolylineTo(points);
        break;
    }
}

// Both counts come before the list of per-polygon counts, and all the points follow. SplitPolygons
// cuts the single point list by those counts.
void EmfPlayer::PolyPoly(bool polygon, ByteReader& reader, bool small) {
    reader.Skip(kBoundsSize);
    const std::uint32_t polygonCount = reader.U32LE();
    const std::uint32_t pointCount = reader.U32LE();
    const std::vector<std::uint32_t> counts = ReadCounts(reader, polygonCount, false);
    const auto polygons = SplitPolygons(ReadPoints(reader, pointCount, small), counts);
    if (polygon) {
        dc_.Polygons(polygons);
        return;
    }
    // Poly-polylines are drawn as separate lines, so no line joins the end of one to the start of
    // the next.
    for (const auto& line : polygons) {
        dc_.Polyline(line);
    }
}

// A handle with the stock flag never looks in the table. A handle that is in neither place gives
// nothing, and Select then leaves the current selection unchanged.
std::optional<TGdiObject> EmfPlayer::SelectedOrStock(std::uint32_t handle) const {
    if ((handle & kStockFlag) != 0) {
        return StockObject(handle & ~kStockFlag);
    }
    if (const TGdiObject* object = objects_.Get(handle)) {
        return *object;
    }
    return std::nullopt;
}

void EmfPlayer::Select(std::uint32_t handle) {
    if (const auto object = SelectedOrStock(handle)) {
        dc_.Select(*object);
    }
}

// Reads a LOGFONTW. The escapement is in tenths of a degree, so 900 becomes 90. A negative width
// is made positive.
void EmfPlayer::CreateFont(ByteReader& reader) {
    const std::uint32_t handle = reader.U32LE();
    TLogFont log;
    TFont& font = log.Font;
    font.Height = I32(reader);
    font.Width = std::abs(I32(reader));
    font.AngleDegrees = I32(reader) / 10.0;
    reader.Skip(4); // orientation
    font.Weight = I32(reader);
    font.Italic = reader.U8() != 0;
    font.Underline = reader.U8() != 0;
    font.StrikeOut = reader.U8() != 0;
    log.CharSet = reader.U8();
    reader.Skip(4); // precisions, quality, pitch and family
    const auto face = reader.Bytes(kFaceNameChars * 2);
    std::size_t length = 0;
    // A unit ends the name only when both of its bytes are zero. Without such a unit, all 32 units
    // are taken.
    while (length < kFaceNameChars && (face[2 * length] | face[2 * length + 1]) != 0) {
        ++length;
    }
    font.Face = Utf16ToUtf8(face.first(2 * length));
    objects_.Put(handle, log);
}

// The dash entries are read only if they all fit in the remaining bytes; otherwise the list stays
// empty. A BS_NULL brush style marks the pen as drawing nothing.
void EmfPlayer::CreateExtPen(ByteReader& reader) {
    const std::uint32_t handle = reader.U32LE();
    reader.Skip(16); // the pattern bitmap's place
    const std::uint32_t style = reader.U32LE();
    const double width = reader.U32LE();
    const std::uint32_t brushStyle = reader.U32LE();
    const TColor color = ColorRef(reader.U32LE());
    reader.Skip(4); // hatch
    const std::uint32_t entries = reader.U32LE();
    std::vector<double> dashes;
    // The test divides the remaining bytes by 4 instead of multiplying the count, so a huge count
    // cannot overflow.
    if (entries <= reader.Remaining() / 4) {
        for (std::uint32_t i = 0; i < entries; ++i) {
            dashes.push_back(reader.U32LE());
        }
    }
    objects_.Put(handle, MakeExtendedPen(style, width, color, brushStyle == BS_NULL, dashes));
}

// A monochrome brush whose header is not 1-bit is read again as an ordinary DIB pattern. If that
// fails too, the handle still receives an object, one that is not a brush.
void EmfPlayer::CreatePatternBrush(std::span<const std::uint8_t> record, bool monochrome) {
    ByteReader reader(record.subspan(kEmfRecordHeaderSize), messages::kInvalidMetafile);
    const std::uint32_t handle = reader.U32LE();
    reader.Skip(4); // colour use
    const TDibPlace dib = ReadDibPlace(reader);
    const auto info = Part(record, dib.InfoOffset, dib.InfoSize);
    const auto bits = Part(record, dib.BitsOffset, dib.BitsSize);
    if (monochrome) {
        if (auto mono = ReadMonochromeDib(info, bits)) {
            objects_.Put(handle, TMonoBrush{std::make_shared<const TBitmap>(std::move(*mono))});
            return;
        }
    }
    auto bitmap = ReadDib(info, bits);
    if (!bitmap) {
        objects_.Put(handle, TOtherObject{}); // GDI makes no brush of it either
        return;
    }
    TBrush brush;
    brush.BrushStyle = TBrush::Style::Pattern;
    brush.Pattern = std::make_shared<const TBitmap>(std::move(*bitmap));
    objects_.Put(handle, brush);
}

// The transform precedes the mode in the record, so it is read first, even though mode 1 ignores
// it. A transform that does not read leaves modes 2 to 4 without effect, and unknown modes change
// nothing.
void EmfPlayer::ModifyWorldTransform(ByteReader& reader) {
    const auto form = ReadXForm(reader);
    const std::uint32_t mode = reader.U32LE();
    TXForm& world = dc_.State().Mapping.World;
    switch (mode) {
    case 1: // identity
        world = TXForm{};
        break;
    case 2: // the new transform first, then the current one
        if (form) {
            world = form->Then(world);
        }
        break;
    // The current transform first, then the new one.
    case 3:
        if (form) {
            world = world.Then(*form);
        }
        break;
    case 4:
        if (form) {
            world = *form;
        }
        break;
    default:
        break;
    }
}

// The EMRTEXT offsets count from the record's start, so Part takes the whole record. The start is
// clamped so that an EMRTEXT beyond the record gives an empty reader and not an out-of-range
// subspan.
void EmfPlayer::Text(std::span<const std::uint8_t> record, std::size_t at, bool wide) {
    ByteReader reader(record.subspan(std::min(at, record.size())), messages::kInvalidMetafile);
    const TPointF reference = ReadPoint(reader, false);
    const std::uint32_t chars = reader.U32LE();
    const std::uint32_t offset = reader.U32LE();
    const std::uint32_t options = reader.U32LE();
    const TBox box = ReadBox(reader);
    const std::uint32_t dxOffset = reader.U32LE();
    // With ETO_NO_RECT the rectangle's place holds no rectangle: nothing to fill or clip to.
    const bool boxed = (options & ETO_NO_RECT) == 0;
    if (boxed && (options & ETO_OPAQUE) != 0) {
        dc_.FillBackground(box);
    }
    // Zero characters or text outside the record draws nothing. The opaque background has already
    // been filled by then.
    const auto text = Part(record, offset, static_cast<std::uint64_t>(chars) * (wide ? 2 : 1));
    if (text.empty()) {
        return;
    }
    // One advance per character, or two numbers (x and y) with ETO_PDY.
    const std::uint64_t step = (options & ETO_PDY) != 0 ? 8 : 4;
    std::vector<double> advances;
    // Offset 0 names no spacing: the font's own advances apply.
    if (const auto dx = Part(record, dxOffset, chars * step); dxOffset != 0 && !dx.empty()) {
        ByteReader dxReader(dx, messages::kInvalidMetafile);
        for (std::uint32_t i = 0; i < chars; ++i) {
            advances.push_back(I32(dxReader));
            // With ETO_PDY this skips each y advance, so only the x advances are kept.
            dxReader.Skip(step - 4);
        }
    }
    std::optional<TBox> clip;
    if (boxed && (options & ETO_CLIPPED) != 0) {
        clip = box;
    }
    const TDrawingState& state = dc_.State();
    dc_.Text(reference,
             wide ? DecodeWide(text, state.Font.Face)
                  : DecodeAnsi(text, state.CharSet, state.Font.Face),
             advances, clip);
}

// The count is compared with the bytes left for 40-byte entries. Too many entries make the reader
// fail instead of drawing a partial list.
void EmfPlayer::PolyText(std::span<const std::uint8_t> record, bool wide) {
    ByteReader reader(record.subspan(kEmfRecordHeaderSize), messages::kInvalidMetafile);
    reader.Skip(kBoundsSize + 12); // bounds, graphics mode, scales
    const std::uint32_t count = reader.U32LE();
    if (count > reader.Remaining() / kEmrTextSize) {
        reader.Fail();
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each Text call reads its EMRTEXT 40 bytes further on, so the third entry starts at 40 +
        // 2 × 40 = 120.
        Text(record, kPolyTextOutTexts + i * kEmrTextSize, wide);
    }
}

// No spacing array is given, so the font's own advances apply. The rectangle is present only
// without ETO_NO_RECT, and ETO_SMALL_CHARS marks 8-bit characters instead of UTF-16.
void EmfPlayer::SmallText(ByteReader& reader) {
    const TPointF reference = ReadPoint(reader, false);
    const std::uint32_t chars = reader.U32LE();
    const std::uint32_t options = reader.U32LE();
    reader.Skip(12); // graphics mode, scales
    std::optional<TBox> box;
    if ((options & ETO_NO_RECT) == 0) {
        box = ReadBox(reader);
    }
    const bool wide = (options & ETO_SMALL_CHARS) == 0;
    const auto text = reader.Bytes(static_cast<std::size_t>(chars) * (wide ? 2 : 1));
    if (box && (options & ETO_OPAQUE) != 0) {
        dc_.FillBackground(*box);
    }
    const TDrawingState& state = dc_.State();
    dc_.Text(reference,
             wide ? DecodeWide(text, state.Font.Face)
                  : DecodeAnsi(text, state.CharSet, state.Font.Face),
             {}, (options & ETO_CLIPPED) != 0 ? box : std::nullopt);
}

// The count gives both the number of points and the number of type bytes that follow them.
void EmfPlayer::PolyDraw(ByteReader& reader, bool small) {
    reader.Skip(kBoundsSize);
    const std::uint32_t count = reader.U32LE();
    const std::vector<TPointF> points = ReadPoints(reader, count, small);
    const auto types = reader.Bytes(count);
    dc_.PolyDraw(points, {types.begin(), types.end()});
}

// Each vertex takes 16 bytes: x and y as 32-bit values and four 16-bit channels. Only each
// channel's high byte is kept, so 0xFF00 reads as 255.
void EmfPlayer::GradientFill(ByteReader& reader) {
    reader.Skip(kBoundsSize);
    const std::uint32_t vertexCount = reader.U32LE();
    const std::uint32_t shapeCount = reader.U32LE();
    const std::uint32_t mode = reader.U32LE();
    if (vertexCount > reader.Remaining() / 16) {
        reader.Fail();
    }
    struct Vertex {
        TPointF At;
        TColor Color;
    };
    std::vector<Vertex> vertices;
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        const TPointF at = ReadPoint(reader, false);
        auto channel = [&] { return static_cast<std::uint8_t>(reader.U16LE() >> 8); };
        const std::uint8_t red = channel();
        const std::uint8_t green = channel();
        const std::uint8_t blue = channel();
        reader.Skip(2); // alpha, which GDI does not use here
        vertices.push_back({at, {red, green, blue}});
    }
    // Rectangle modes use two vertices per shape, as opposite corners. GRADIENT_FILL_TRIANGLE uses
    // three.
    const std::size_t corners = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    for (std::uint32_t i = 0; i < shapeCount; ++i) {
        std::vector<const Vertex*> shape;
        for (std::size_t c = 0; c < corners; ++c) {
            const std::uint32_t index = reader.U32LE();
            // A bad index skips the shape, but all its indices are still read, so the next shape
            // starts in the right place.
            shape.push_back(index < vertices.size() ? &vertices[index] : nullptr);
        }
        if (std::find(shape.begin(), shape.end(), nullptr) != shape.end()) {
            continue;
        }
        if (mode == GRADIENT_FILL_TRIANGLE) {
            if (ShadeTriangle({shape[0]->At, shape[1]->At, shape[2]->At},
                              {shape[0]->Color, shape[1]->Color, shape[2]->Color})) {
                continue;
            }
            // Where the mapping turns it, drawn in the mean of its corners' colours.
            TBrush fill;
            // Each channel is the mean rounded down: corners of red 255, 0 and 0 give 85.
            fill.Color = {
                static_cast<std::uint8_t>(
                    (shape[0]->Color.Red + shape[1]->Color.Red + shape[2]->Color.Red) / 3),
                static_cast<std::uint8_t>(
                    (shape[0]->Color.Green + shape[1]->Color.Green + shape[2]->Color.Green) / 3),
                static_cast<std::uint8_t>(
                    (shape[0]->Color.Blue + shape[1]->Color.Blue + shape[2]->Color.Blue) / 3)};
            dc_.FillPolygon({shape[0]->At, shape[1]->At, shape[2]->At}, fill);
            continue;
        }
        // The gradient bitmap is stretched from the first vertex to the second. If the second lies
        // left of or above the first, the size is negative.
        const TPointF from = shape[0]->At;
        const TPointF to = shape[1]->At;
        dc_.Bitmap(from, {to.X - from.X, to.Y - from.Y},
                   Gradient(shape[0]->Color, shape[1]->Color, mode == GRADIENT_FILL_RECT_V));
    }
}

// Works only when the mapping has no rotation or shear. The corners are mapped to target pixels
// and boxed; the box starts far out of range so the first corner sets it.
bool EmfPlayer::ShadeTriangle(const std::array<TPointF, 3>& corners,
                              const std::array<TColor, 3>& colors) {
    constexpr double kMaxSide = 2048;
    const TXForm t = mapper_.Transform(dc_.State().Mapping);
    if (t.M12 != 0 || t.M21 != 0) {
        return false;
    }
    std::array<TPointF, 3> device;
    TBox box{kMaxSide * 1e6, kMaxSide * 1e6, -kMaxSide * 1e6, -kMaxSide * 1e6};
    for (std::size_t i = 0; i < 3; ++i) {
        device[i] = t.Apply(corners[i]);
        box = {std::min(box.Left, device[i].X), std::min(box.Top, device[i].Y),
               std::max(box.Right, device[i].X), std::max(box.Bottom, device[i].Y)};
    }
    const double width = box.Right - box.Left;
    const double height = box.Bottom - box.Top;
    // A zero-width or zero-height triangle, a NaN, or a box beyond the bound draws nothing but
    // still counts as handled.
    if (!(width > 0 && height > 0 && width < kMaxSide * 1e6 && height < kMaxSide * 1e6)) {
        return true; // nothing to see
    }
    // One bitmap pixel to a target pixel, up to a size that keeps huge triangles cheap.
    const int columns = static_cast<int>(std::clamp(std::ceil(width), 1.0, kMaxSide));
    const int rows = static_cast<int>(std::clamp(std::ceil(height), 1.0, kMaxSide));
    for (TPointF& p : device) {
        // Moves the corners into the bitmap's own pixel coordinates, with the box's top left at
        // 0,0 and its far corner at columns, rows.
        p = {(p.X - box.Left) * columns / width, (p.Y - box.Top) * rows / height};
    }
    // The inverse exists here. With no shear, a zero M11 or M22 would give every corner the same x
    // or y, and the width test above has already returned for that.
    const TXForm back = t.Inverse();
    const TPointF corner = back.Apply({box.Left, box.Top});
    const TPointF far = back.Apply({box.Right, box.Bottom});
    dc_.AlphaBitmap(corner, {far.X - corner.X, far.Y - corner.Y},
                    ShadedTriangle(device, colors, columns, rows));
    return true;
}

// The destination size is the same as the source size. Source rows count from the bottom for
// bottom-up bitmaps.
void EmfPlayer::SetDibToDevice(std::span<const std::uint8_t> record) {
    ByteReader reader(record.subspan(kEmfRecordHeaderSize), messages::kInvalidMetafile);
    reader.Skip(kBoundsSize);
    const TPointF dest = ReadPoint(reader, false);
    const TPointF sourceOrigin = ReadPoint(reader, false);
    const TPointF size = ReadPoint(reader, false);
    const TDibPlace dib = ReadDibPlace(reader);
    DrawDib(record, dib, dest, size, {sourceOrigin.X, sourceOrigin.Y, size.X, size.Y, true});
}

// For AlphaBlend the 32-bit value holds four bytes: operation, flags, constant alpha, and alpha
// format. For example, 0x01FF0000 gives a constant alpha of 255 and uses the bitmap's own alpha.
// For TransparentBlt the same value is the colour to make transparent.
void EmfPlayer::BlendBlt(std::span<const std::uint8_t> record, bool alpha) {
    ByteReader reader(record.subspan(kEmfRecordHeaderSize), messages::kInvalidMetafile);
    reader.Skip(kBoundsSize);
    const TPointF dest = ReadPoint(reader, false);
    const TPointF destSize = ReadPoint(reader, false);
    const std::uint32_t blend = reader.U32LE(); // the blend function, or the transparent colour
    const TPointF sourceOrigin = ReadPoint(reader, false);
    // The 24-byte transform and two 32-bit values.
    reader.Skip(32); // source transform, background, colour use
    const TDibPlace dib = ReadDibPlace(reader);
    const TPointF sourceSize = ReadPoint(reader, false);
    const auto bitmap = ReadDib(Part(record, dib.InfoOffset, dib.InfoSize),
                                Part(record, dib.BitsOffset, dib.BitsSize));
    if (!bitmap) {
        return;
    }
    const auto part =
        SourcePart(*bitmap, {sourceOrigin.X, sourceOrigin.Y, sourceSize.X, sourceSize.Y, false});
    if (!part) {
        return;
    }
    // Only these two bytes are used, so any blend operation is treated as the source-over blend.
    const auto constantAlpha = static_cast<std::uint8_t>(blend >> 16);
    const bool ownAlpha = (blend >> 24 & AC_SRC_ALPHA) != 0;
    dc_.AlphaBitmap(dest, destSize,
                    alpha ? WithAlpha(*part, ownAlpha, constantAlpha)
                          : WithTransparentColor(*part, ColorRef(blend)));
}

// The source origin and size come before the bitmap's place. The destination size comes last,
// after the colour use and the raster operation, which this code does not use.
void EmfPlayer::StretchDib(std::span<const std::uint8_t> record) {
    ByteReader reader(record.subspan(kEmfRecordHeaderSize), messages::kInvalidMetafile);
    reader.Skip(kBoundsSize);
    const TPointF dest = ReadPoint(reader, false);
    const TPointF sourceOrigin = ReadPoint(reader, false);
    const TPointF sourceSize = ReadPoint(reader, false);
    const TDibPlace dib = ReadDibPlace(reader);
    reader.Skip(8); // colour use, raster operation
    const TPointF destSize = ReadPoint(reader, false);
    DrawDib(record, dib, dest, destSize,
            {sourceOrigin.X, sourceOrigin.Y, sourceSize.X, sourceSize.Y, true});
}

// BitBlt takes its source size from the destination size, and StretchBlt reads one after the
// bitmap's place. The raster operation chooses how the bitmap mixes with what is already drawn.
void EmfPlayer::Blt(std::span<const std::uint8_t> record, bool stretch) {
    ByteReader reader(record.subspan(kEmfRecordHeaderSize), messages::kInvalidMetafile);
    reader.Skip(kBoundsSize);
    const TPointF dest = ReadPoint(reader, false);
    const TPointF destSize = ReadPoint(reader, false);
    const std::uint32_t rop = reader.U32LE();
    const TPointF sourceOrigin = ReadPoint(reader, false);
    reader.Skip(32); // source transform, background, colour use
    const TDibPlace dib = ReadDibPlace(reader);
    // With no info header there is no bitmap, and the raster operation decides whether anything is
    // painted.
    if (dib.InfoSize == 0) {
        // No source bitmap: the record paints with the brush, or black or white.
        if (const auto brush = PaintOf(rop, dc_.State().Brush)) {
            dc_.FillBox({dest.X, dest.Y, dest.X + destSize.X, dest.Y + destSize.Y}, *brush);
        }
        return;
    }
    const TPointF sourceSize = stretch ? ReadPoint(reader, false) : destSize;
    DrawDib(record, dib, dest, destSize,
            {sourceOrigin.X, sourceOrigin.Y, sourceSize.X, sourceSize.Y, false}, BlitMix(rop));
}

// A mask that does not read as 1-bit draws the source without a mask. Otherwise the source and the
// mask are both cut to the same size, and nothing is drawn unless both cuts succeed.
void EmfPlayer::MaskBlt(std::span<const std::uint8_t> record) {
    ByteReader reader(record.subspan(kEmfRecordHeaderSize), messages::kInvalidMetafile);
    reader.Skip(kBoundsSize);
    const TPointF dest = ReadPoint(reader, false);
    const TPointF size = ReadPoint(reader, false);
    reader.Skip(4); // the raster operations: the usual pair, source and destination, is assumed
    const TPointF sourceOrigin = ReadPoint(reader, false);
    reader.Skip(32); // source transform, background, colour use
    const TDibPlace dib = ReadDibPlace(reader);
    const TPointF maskOrigin = ReadPoint(reader, false);
    reader.Skip(4); // the mask's colour use
    const TDibPlace maskPlace = ReadDibPlace(reader);
    const TSourceRect source{sourceOrigin.X, sourceOrigin.Y, size.X, size.Y, false};
    const auto mask = ReadMonochromeDib(Part(record, maskPlace.InfoOffset, maskPlace.InfoSize),
                                        Part(record, maskPlace.BitsOffset, maskPlace.BitsSize));
    if (!mask) {
        DrawDib(record, dib, dest, size, source);
        return;
    }
    const auto bitmap = ReadDib(Part(record, dib.InfoOffset, dib.InfoSize),
                                Part(record, dib.BitsOffset, dib.BitsSize));
    const auto part = bitmap ? SourcePart(*bitmap, source) : std::nullopt;
    const auto maskPart = SourcePart(*mask, {maskOrigin.X, maskOrigin.Y, size.X, size.Y, false});
    if (part && maskPart) {
        dc_.AlphaBitmap(dest, size, Masked(*part, *maskPart));
    }
}

// The three points fix the parallelogram, with the fourth corner following from them. The mask
// fields after the bitmap's place are not read.
void EmfPlayer::PlgBlt(std::span<const std::uint8_t> record) {
    ByteReader reader(record.subspan(kEmfRecordHeaderSize), messages::kInvalidMetafile);
    reader.Skip(kBoundsSize);
    const TPointF topLeft = ReadPoint(reader, false);
    const TPointF topRight = ReadPoint(reader, false);
    const TPointF bottomLeft = ReadPoint(reader, false);
    const TPointF sourceOrigin = ReadPoint(reader, false);
    const TPointF sourceSize = ReadPoint(reader, false);
    reader.Skip(32); // source transform, background, colour use
    const TDibPlace dib = ReadDibPlace(reader);
    const auto bitmap = ReadDib(Part(record, dib.InfoOffset, dib.InfoSize),
                                Part(record, dib.BitsOffset, dib.BitsSize));
    if (!bitmap) {
        return;
    }
    if (const auto part = SourcePart(
            *bitmap, {sourceOrigin.X, sourceOrigin.Y, sourceSize.X, sourceSize.Y, false})) {
        dc_.BitmapOn(topLeft, topRight, bottomLeft, *part);
    }
}

// Records without an info header draw nothing. A bitmap that does not read, or a source rectangle
// that leaves nothing after clipping, also draws nothing.
void EmfPlayer::DrawDib(std::span<const std::uint8_t> record, const TDibPlace& dib, TPointF dest,
                        TPointF destSize, const TSourceRect& source, TMix mix) {
    const auto info = Part(record, dib.InfoOffset, dib.InfoSize);
    if (info.empty()) {
        return;
    }
    if (const auto bitmap = ReadDib(info, Part(record, dib.BitsOffset, dib.BitsSize))) {
        if (const auto part = SourcePart(*bitmap, source)) {
            dc_.Bitmap(dest, destSize, *part, mix);
        }
    }
}

} // namespace

// Records are played from header.FirstRecord. Playing stops at EMR_EOF or at a size that is
// shorter than a header or runs past the data. Records that no handler takes are counted by type
// when skipped is given.
void PlayEnhanced(std::span<const std::uint8_t> bytes, const TMetafileHeader& header,
                  Canvas& canvas, const TRect& target, TSkippedRecords* skipped) {
    EmfPlayer player(header, canvas, target, skipped);
    std::size_t offset = header.FirstRecord;
    // The first test keeps the subtraction from wrapping when FirstRecord lies past the end of the
    // bytes.
    while (offset <= bytes.size() && bytes.size() - offset >= kEmfRecordHeaderSize) {
        ByteReader reader(bytes.subspan(offset), messages::kInvalidMetafile);
        const std::uint32_t type = reader.U32LE();
        const std::uint32_t size = reader.U32LE();
        if (type == EMR_EOF || size < kEmfRecordHeaderSize || size > bytes.size() - offset) {
            return;
        }
        try {
            if (!player.Play(type, bytes.subspan(offset, size)) && skipped != nullptr) {
                ++(*skipped)[type];
            }
        } catch (const EInvalidGraphic&) {
            // A record too short for its own fields: its size is sound, so the next one is found.
        }
        // Every size is at least 8, so each pass moves forward and the loop ends.
        offset += size;
    }
}

} // namespace quarnel::metafile
