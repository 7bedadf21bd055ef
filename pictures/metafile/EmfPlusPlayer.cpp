// SPDX-License-Identifier: MIT
#include "pictures/metafile/EmfPlusPlayer.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"
#include "pictures/metafile/Curves.h"
#include "pictures/metafile/Dib.h"
#include "pictures/metafile/Metafile.h"
#include "pictures/metafile/RecordReading.h"
#include "pictures/metafile/TextDecoding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quarnel::metafile {
namespace {

// Record types as read from the first 16 bits of each record header. HandlerOf maps the listed
// ones to members, and Play counts any other type as skipped.
enum PlusRecordType : std::uint16_t {
    EmfPlusHeader = 0x4001,
    EmfPlusEndOfFile = 0x4002,
    EmfPlusGetDC = 0x4004,
    EmfPlusObject = 0x4008,
    EmfPlusClear = 0x4009,
    EmfPlusFillRects = 0x400A,
    EmfPlusDrawRects = 0x400B,
    EmfPlusFillPolygon = 0x400C,
    EmfPlusDrawLines = 0x400D,
    EmfPlusFillEllipse = 0x400E,
    EmfPlusDrawEllipse = 0x400F,
    EmfPlusFillPie = 0x4010,
    EmfPlusDrawPie = 0x4011,
    EmfPlusDrawArc = 0x4012,
    EmfPlusFillRegion = 0x4013,
    EmfPlusFillPath = 0x4014,
    EmfPlusDrawPath = 0x4015,
    EmfPlusFillClosedCurve = 0x4016,
    EmfPlusDrawClosedCurve = 0x4017,
    EmfPlusDrawCurve = 0x4018,
    EmfPlusDrawBeziers = 0x4019,
    EmfPlusDrawImage = 0x401A,
    EmfPlusDrawImagePoints = 0x401B,
    EmfPlusDrawString = 0x401C,
    EmfPlusSetRenderingOrigin = 0x401D,
    EmfPlusSetAntiAliasMode = 0x401E,
    EmfPlusSetTextRenderingHint = 0x401F,
    EmfPlusSetTextContrast = 0x4020,
    EmfPlusSetInterpolationMode = 0x4021,
    EmfPlusSetPixelOffsetMode = 0x4022,
    EmfPlusSetCompositingMode = 0x4023,
    EmfPlusSetCompositingQuality = 0x4024,
    EmfPlusSave = 0x4025,
    EmfPlusRestore = 0x4026,
    EmfPlusBeginContainer = 0x4027,
    EmfPlusBeginContainerNoParams = 0x4028,
    EmfPlusEndContainer = 0x4029,
    EmfPlusSetWorldTransform = 0x402A,
    EmfPlusResetWorldTransform = 0x402B,
    EmfPlusMultiplyWorldTransform = 0x402C,
    EmfPlusTranslateWorldTransform = 0x402D,
    EmfPlusScaleWorldTransform = 0x402E,
    EmfPlusRotateWorldTransform = 0x402F,
    EmfPlusSetPageTransform = 0x4030,
    EmfPlusResetClip = 0x4031,
    EmfPlusSetClipRect = 0x4032,
    EmfPlusSetClipPath = 0x4033,
    EmfPlusSetClipRegion = 0x4034,
    EmfPlusDrawDriverString = 0x4036,
};

// Each record header is 12 bytes: the type (16 bits), the flags (16 bits), the whole record size
// (32 bits) and the data size (32 bits), read in that order by Play.
constexpr std::size_t kPlusRecordHeaderSize = 12;
// When this bit is set in a fill record's flags, its 32-bit brush field holds an ARGB colour
// rather than an object id; BrushOf reads it either way.
constexpr std::uint16_t kColorBrush = 0x8000; // the brush field is a colour
constexpr std::uint16_t kCompressed = 0x4000; // points and rectangles of 16-bit integers
// kAppend, kClosed and kWinding share one bit value. Each is tested only by its own record types,
// so they never clash.
constexpr std::uint16_t kAppend = 0x2000;     // a transform applied after the world one
constexpr std::uint16_t kClosed = 0x2000;     // DrawLines joins the last point to the first
constexpr std::uint16_t kWinding = 0x2000;    // FillClosedCurve fills by the winding rule
// Set on every part of an object that comes in several records. A part so marked starts its data
// with the 32-bit size of the whole object.
constexpr std::uint16_t kObjectContinues = 0x8000;
constexpr std::uint32_t kCmapLookup = 1;      // DrawDriverString's glyphs are characters
constexpr std::uint32_t kRealizedAdvance = 4; // only the first glyph's place is given
// PushState saves nothing past this depth. It then skips the canvas Save too, so saved_ and the
// canvas's own state stack stay in step.
constexpr std::size_t kMaxPlusStates = 256;
// Embedded metafiles are drawn this deep at most.
constexpr int kMaxNesting = 4;
// Counts embedded metafiles being drawn on this thread. Bitmap raises it around each one and
// refuses to start another at kMaxNesting, so a metafile that embeds metafiles cannot recurse
// without bound.
thread_local int nesting = 0;
// Far beyond any target: stands for "everywhere" in clips and clears.
constexpr double kEverywhere = 1e6;
// GDI+ lays lines of text out this many ems apart (the common faces' line spacing).
constexpr double kLineSpacing = 1.15;

// Combine modes as they appear in clip records' flags and in region nodes. CombineModeOf turns
// them into canvas clip modes.
enum CombineMode : std::uint32_t {
    kCombineReplace = 0,
    kCombineIntersect = 1,
    kCombineUnion = 2,
    kCombineXor = 3,
    kCombineExclude = 4,
};

// Page, pen and font units. DevicePixels turns each into device pixels per unit at a given dpi.
enum Unit : std::uint32_t {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};

} // namespace

// Looks the record type up in a fixed table by linear search and returns nullptr for a type not in
// it, which makes Record report the record as skipped. BeginContainerNoParams shares Save, and
// EndContainer shares Restore, because both push and pop one entry of the same id-tagged state
// stack.
TEmfPlusPlayer::Handler TEmfPlusPlayer::HandlerOf(std::uint16_t type) {
    struct TRecordHandler {
        std::uint16_t Type;
        Handler Play;
    };
    static constexpr TRecordHandler kHandlers[] = {
        {EmfPlusHeader, &TEmfPlusPlayer::Header},
        {EmfPlusEndOfFile, &TEmfPlusPlayer::EndOfFile},
        {EmfPlusGetDC, &TEmfPlusPlayer::GetDC},
        {EmfPlusObject, &TEmfPlusPlayer::Object},
        {EmfPlusClear, &TEmfPlusPlayer::Clear},
        {EmfPlusFillRects, &TEmfPlusPlayer::FillRects},
        {EmfPlusDrawRects, &TEmfPlusPlayer::DrawRects},
        {EmfPlusFillPolygon, &TEmfPlusPlayer::FillPolygon},
        {EmfPlusDrawLines, &TEmfPlusPlayer::DrawLines},
        {EmfPlusFillEllipse, &TEmfPlusPlayer::FillEllipse},
        {EmfPlusDrawEllipse, &TEmfPlusPlayer::DrawEllipse},
        {EmfPlusFillPie, &TEmfPlusPlayer::FillPie},
        {EmfPlusDrawPie, &TEmfPlusPlayer::DrawPie},
        {EmfPlusDrawArc, &TEmfPlusPlayer::DrawArc},
        {EmfPlusFillRegion, &TEmfPlusPlayer::FillRegion},
        {EmfPlusFillPath, &TEmfPlusPlayer::FillPath},
        {EmfPlusDrawPath, &TEmfPlusPlayer::DrawPath},
        {EmfPlusFillClosedCurve, &TEmfPlusPlayer::FillClosedCurve},
        {EmfPlusDrawClosedCurve, &TEmfPlusPlayer::DrawClosedCurve},
        {EmfPlusDrawCurve, &TEmfPlusPlayer::DrawCurve},
        {EmfPlusDrawBeziers, &TEmfPlusPlayer::DrawBeziers},
        {EmfPlusDrawImage, &TEmfPlusPlayer::DrawImage},
        {EmfPlusDrawImagePoints, &TEmfPlusPlayer::DrawImagePoints},
        {EmfPlusDrawString, &TEmfPlusPlayer::DrawString},
        {EmfPlusDrawDriverString, &TEmfPlusPlayer::DrawDriverString},
        {EmfPlusSave, &TEmfPlusPlayer::Save},
        {EmfPlusRestore, &TEmfPlusPlayer::Restore},
        {EmfPlusBeginContainer, &TEmfPlusPlayer::BeginContainer},
        {EmfPlusBeginContainerNoParams, &TEmfPlusPlayer::Save},
        {EmfPlusEndContainer, &TEmfPlusPlayer::Restore},
        {EmfPlusSetWorldTransform, &TEmfPlusPlayer::SetWorldTransform},
        {EmfPlusResetWorldTransform, &TEmfPlusPlayer::ResetWorldTransform},
        {EmfPlusMultiplyWorldTransform, &TEmfPlusPlayer::MultiplyWorldTransform},
        {EmfPlusTranslateWorldTransform, &TEmfPlusPlayer::TranslateWorldTransform},
        {EmfPlusScaleWorldTransform, &TEmfPlusPlayer::ScaleWorldTransform},
        {EmfPlusRotateWorldTransform, &TEmfPlusPlayer::RotateWorldTransform},
        {EmfPlusSetPageTransform, &TEmfPlusPlayer::SetPageTransform},
        {EmfPlusResetClip, &TEmfPlusPlayer::ResetClip},
        {EmfPlusSetClipRect, &TEmfPlusPlayer::SetClipRect},
        {EmfPlusSetClipPath, &TEmfPlusPlayer::SetClipPath},
        {EmfPlusSetClipRegion, &TEmfPlusPlayer::SetClipRegion},
        // Quality settings: the canvas draws one way.
        {EmfPlusSetRenderingOrigin, &TEmfPlusPlayer::Ignore},
        {EmfPlusSetAntiAliasMode, &TEmfPlusPlayer::Ignore},
        {EmfPlusSetTextRenderingHint, &TEmfPlusPlayer::Ignore},
        {EmfPlusSetTextContrast, &TEmfPlusPlayer::Ignore},
        {EmfPlusSetInterpolationMode, &TEmfPlusPlayer::Ignore},
        {EmfPlusSetPixelOffsetMode, &TEmfPlusPlayer::Ignore},
        {EmfPlusSetCompositingMode, &TEmfPlusPlayer::Ignore},
        {EmfPlusSetCompositingQuality, &TEmfPlusPlayer::Ignore},
    };
    for (const TRecordHandler& handler : kHandlers) {
        if (handler.Type == type) {
            return handler.Play;
        }
    }
    return nullptr;
}

namespace {

// Used where a size is a product of scales that could overflow to infinity or come out NaN.
// Callers treat the resulting 0 as "nothing" or fall back to one pixel.
double FiniteOrZero(double value) {
    return std::isfinite(value) ? value : 0;
}

// Returns nothing for mode 5 and any higher value. Clip and ClipRegion then leave the canvas clip
// as it was.
std::optional<TClipMode> CombineModeOf(std::uint32_t mode) {
    switch (mode) {
    case kCombineReplace:
        return TClipMode::Replace;
    case kCombineIntersect:
        return TClipMode::Intersect;
    case kCombineUnion:
        return TClipMode::Union;
    case kCombineXor:
        return TClipMode::Xor;
    case kCombineExclude:
        return TClipMode::Difference;
    default:
        return std::nullopt; // complement: the new region less the old, which the canvas cannot
    }
}

// A point that the canvas can take: finite, and within reach of whole pixels.
bool Placeable(TPointF p) {
    // Device coordinates beyond a billion, and NaN (whose comparisons are false), are refused by
    // every caller that draws.
    constexpr double kReach = 1e9;
    return std::abs(p.X) < kReach && std::abs(p.Y) < kReach;
}

TPath BoxPath(const TBox& box) {
    TPath path;
    AddRectangle(path, box);
    return path;
}

// A device-space square 2,000,000 units on a side, centred on the origin. Clear and FillRegionNode
// fill it, and the current clip cuts it to what is actually painted.
TPath Everywhere() {
    return BoxPath({-kEverywhere, -kEverywhere, kEverywhere, kEverywhere});
}

// The part of the box's ellipse from the start angle through the sweep (degrees, clockwise on
// the screen), closed through the centre for a pie.
TPath ArcPath(const TBox& box, double start, double sweep, bool pie) {
    TPath path;
    // A sweep of a full turn or more, in either direction, is the whole ellipse, with no arc ends
    // and no line to the centre even for a pie.
    if (std::abs(sweep) >= 360) {
        AddEllipse(path, box);
        return path;
    }
    // A zero sweep gives an empty path, which draws nothing for both pies and arcs.
    if (sweep == 0) {
        return path;
    }
    const TPointF centre{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
    // Gives the point one unit from the centre at the given angle. Because y grows downward,
    // positive angles turn clockwise. For example, start 0 and sweep 90 give the rays toward
    // (cx+1, cy) and (cx, cy+1).
    auto ray = [&](double degrees) {
        const double radians = degrees * std::numbers::pi / 180;
        return TPointF{centre.X + std::cos(radians), centre.Y + std::sin(radians)};
    };
    // The sign of the sweep chooses the arc's direction round the ellipse from the start ray to
    // the end ray.
    AddArc(path, box, ray(start), ray(start + sweep), sweep > 0, true);
    if (pie) {
        path.LineTo(centre);
        path.CloseFigure();
    }
    return path;
}

// Joins the points in order as one figure. No points give an empty path; one point gives only a
// MoveTo.
TPath LinesPath(const std::vector<TPointF>& points, bool closed) {
    TPath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            path.MoveTo(points[i]);
        } else {
            path.LineTo(points[i]);
        }
    }
    if (closed) {
        path.CloseFigure();
    }
    return path;
}

// Device pixels per unit; world, display and pixel units are all pixels of the device.
double DevicePixels(std::uint32_t unit, double dpi) {
    switch (unit) {
    case UnitPoint:
        return dpi / 72;
    case UnitInch:
        return dpi;
    case UnitDocument:
        return dpi / 300;
    case UnitMillimeter:
        return dpi / 25.4;
    default:
        return 1;
    }
}

// A cardinal spline through the points as Bézier curves, each curve's control points a third of
// the tension along the line through its ends' neighbours; segments from the first one.
TPath CardinalPath(const std::vector<TPointF>& points, double tension, bool closed,
                   std::size_t first = 0, std::size_t segments = SIZE_MAX) {
    // Fewer than two points give an empty path, since no segment can be built.
    TPath path;
    const std::size_t n = points.size();
    if (n < 2) {
        return path;
    }
    // Neighbour lookup. A closed curve wraps round, so index -1 is the last point. An open curve
    // clamps to its end points, so its first and last segments use their own end as the missing
    // neighbour.
    auto at = [&](std::ptrdiff_t i) {
        const auto count = static_cast<std::ptrdiff_t>(n);
        if (closed) {
            return points[static_cast<std::size_t>((i % count + count) % count)];
        }
        return points[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, count - 1))];
    };
    // A closed curve has one segment per point, the last one returning to the first point; an open
    // curve has one fewer.
    const std::size_t total = closed ? n : n - 1;
    const double k = tension / 3;
    path.MoveTo(at(static_cast<std::ptrdiff_t>(first)));
    // Runs from segment first for at most segments segments, stopping at the last segment. The
    // default SIZE_MAX takes all of them. If first is at or past the last segment, the path holds
    // only the MoveTo.
    for (std::size_t s = first; s < total && s - first < segments; ++s) {
        const auto i = static_cast<std::ptrdiff_t>(s);
        // Example with tension 0.5, so k = 1/6, and open points (0,0), (3,0), (6,3). Segment 0 has
        // p0 = p1 = (0,0), p2 = (3,0) and p3 = (6,3). Its first control point is (0.5, 0) and its
        // second is (3 - 1, 0 - 0.5) = (2, -0.5).
        const TPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        path.BezierTo({p1.X + k * (p2.X - p0.X), p1.Y + k * (p2.Y - p0.Y)},
                      {p2.X - k * (p3.X - p1.X), p2.Y - k * (p3.Y - p1.Y)}, p2);
    }
    if (closed) {
        path.CloseFigure();
    }
    return path;
}

// The area scale of the transform's linear part. Zero means the transform flattens the plane onto
// a line, and callers then skip the drawing.
double Determinant(const TXForm& form) {
    return form.M11 * form.M22 - form.M12 * form.M21;
}

// Only the colour and alpha are set; every other TBrush field keeps its default.
TPlusBrush SolidBrush(TArgb color) {
    TPlusBrush brush;
    brush.Brush.Color = color.Color;
    brush.Brush.Alpha = color.Alpha;
    return brush;
}

// A row of colours running the gradient across brush-space x from left to right: 32 bits a
// pixel with alpha where some of it is translucent.
TBitmap GradientStrip(const TLinearGradient& gradient, double left, double right, int columns) {
    std::vector<TArgb> colors;
    const double width = gradient.Rect.Right - gradient.Rect.Left;
    for (int x = 0; x < columns; ++x) {
        const double u = left + (right - left) * (x + 0.5) / columns;
        // A zero-width gradient rectangle maps every column to t = 0, the first stop's colour.
        double t = width != 0 ? (u - gradient.Rect.Left) / width : 0;
        const double period = std::floor(t);
        t -= period;
        // abs keeps negative repeats right. Take a rectangle from 0 that is 10 wide. At u = 13, t
        // = 1.3, the period is 1 and t becomes 0.3, flipped to 0.7 when mirrored. At u = -3, t =
        // -0.3, the period is -1 and t becomes 0.7, flipped to 0.3.
        if (gradient.Mirrored && std::fmod(std::abs(period), 2) == 1) {
            t = 1 - t;
        }
        colors.push_back(gradient.At(t));
    }
    const bool translucent =
        std::any_of(colors.begin(), colors.end(), [](TArgb c) { return c.Alpha != 255; });
    // A fully opaque strip is built as 24-bit. FillDevice checks the bit count to choose between
    // alpha and plain drawing.
    const int bytes = translucent ? 4 : 3;
    TBitmap strip;
    strip.NewImage(columns, 1, translucent ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
    std::uint8_t* pixel = strip.ScanLine(0);
    for (const TArgb& color : colors) {
        // Pixels are stored blue, green, red, then alpha when 32-bit.
        pixel[0] = color.Color.Blue;
        pixel[1] = color.Color.Green;
        pixel[2] = color.Color.Red;
        if (translucent) {
            pixel[3] = color.Alpha;
        }
        pixel += bytes;
    }
    return strip;
}

// The z part of the 2-D cross product: positive when b turns counter-clockwise from a in y-up
// terms.
double Cross(TPointF a, TPointF b) {
    return a.X * b.Y - a.Y * b.X;
}

// The path gradient's colours over a grid of columns by rows spanning box, in device space;
// outside the boundary transparent.
TBitmap PathGradientPicture(const TPathGradient& gradient, const std::vector<TPointF>& boundary,
                            TPointF centre, const TBox& box, int columns, int rows) {
    TBitmap picture;
    picture.NewImage(columns, rows, TPixelFormat::pf32bit);
    const double cellWidth = (box.Right - box.Left) / columns;
    const double cellHeight = (box.Bottom - box.Top) / rows;
    for (int y = 0; y < rows; ++y) {
        std::uint8_t* pixel = picture.ScanLine(y);
        for (int x = 0; x < columns; ++x, pixel += 4) {
            const TPointF toPixel{box.Left + (x + 0.5) * cellWidth - centre.X,
                                  box.Top + (y + 0.5) * cellHeight - centre.Y};
            // The nearest place where the ray from the centre through the pixel leaves the
            // boundary: the pixel lies on the copy of the boundary shrunk by 1 / reach.
            double reach = kEverywhere;
            std::size_t edge = 0;
            double along = 0;
            for (std::size_t i = 0; i < boundary.size(); ++i) {
                const TPointF a = boundary[i];
                const TPointF b = boundary[(i + 1) % boundary.size()];
                const TPointF side{b.X - a.X, b.Y - a.Y};
                const TPointF toA{a.X - centre.X, a.Y - centre.Y};
                // Solves centre + scale·toPixel = a + v·side. Crossing both sides with side gives
                // scale, and crossing with toPixel gives v. A zero denominator means the ray runs
                // parallel to this edge and never meets it.
                const double denominator = Cross(toPixel, side);
                if (denominator == 0) {
                    continue;
                }
                const double scale = Cross(toA, side) / denominator;
                const double v = Cross(toA, toPixel) / denominator;
                // Keeps the nearest crossing in front of the centre that falls within the edge,
                // with v between 0 and 1. For example, scale 2 means the boundary lies twice as
                // far out as the pixel.
                if (scale > 0 && scale < reach && v >= 0 && v <= 1) {
                    reach = scale;
                    edge = i;
                    along = v;
                }
            }
            // A ray that meets no edge (a centre outside the boundary) paints nothing.
            const bool atCentre = toPixel.X == 0 && toPixel.Y == 0;
            // From the example scale 2: position = 1 - 1/2 = 0.5. A pixel outside the boundary has
            // scale below 1, so its position is negative and it is skipped. The centre pixel has
            // all denominators zero, so it is given position 1 directly with edge 0 and along 0.
            const double position = atCentre ? 1 : reach < kEverywhere ? 1 - 1 / reach : -1;
            // Alpha 0 by default, so pixels left unpainted are transparent when drawn with alpha.
            pixel[3] = 0;
            if (position >= 0) {
                const TArgb color = gradient.At(edge, along, position);
                pixel[0] = color.Color.Blue;
                pixel[1] = color.Color.Green;
                pixel[2] = color.Color.Red;
                pixel[3] = color.Alpha;
            }
        }
    }
    return picture;
}

} // namespace

TEmfPlusPlayer::TEmfPlusPlayer(Canvas& canvas, const TCoordinateMapper& mapper)
    : canvas_(canvas), mapper_(mapper) {}

// Undoes one canvas Save for each state still on saved_, so saves made by Save or BeginContainer
// records that were never restored do not outlast the player.
TEmfPlusPlayer::~TEmfPlusPlayer() {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
        canvas_.Restore();
    }
}

void TEmfPlusPlayer::Play(std::span<const std::uint8_t> records,
                          std::map<std::uint32_t, std::size_t>* skipped) {
    // Walks records by their declared size. Data is cut to the record, so a data size larger than
    // the record cannot reach into the next one.
    std::size_t offset = 0;
    while (records.size() - offset >= kPlusRecordHeaderSize) {
        ByteReader header(records.subspan(offset, kPlusRecordHeaderSize),
                          messages::kInvalidMetafile);
        const std::uint16_t type = header.U16LE();
        const std::uint16_t flags = header.U16LE();
        const std::uint32_t size = header.U32LE();
        const std::uint32_t dataSize = header.U32LE();
        // A size smaller than a header, or past the end, leaves no way to find the next record, so
        // the rest of the stream is dropped.
        if (size < kPlusRecordHeaderSize || size > records.size() - offset) {
            return;
        }
        const auto data =
            records.subspan(offset + kPlusRecordHeaderSize,
                            std::min<std::size_t>(dataSize, size - kPlusRecordHeaderSize));
        // Advanced before the record is handled, so a record that throws is still passed over.
        offset += size;
        // GDI drawing is marked by a GetDC record and lasts only until the next EMF+ record of any
        // other type.
        if (type != EmfPlusGetDC) {
            gdiDrawing_ = false;
        }
        // Records before the EMF+ header, or after the end-of-file record, are passed over without
        // being counted as skipped.
        if (!active_ && type != EmfPlusHeader) {
            continue;
        }
        // Any record other than the next part of the object being collected ends that object,
        // which is then read from the parts gathered so far.
        if (pending_ && !(type == EmfPlusObject && (flags & 0xFF) == pending_->Id)) {
            FinishPending();
        }
        ByteReader reader(data, messages::kInvalidMetafile);
        try {
            // Only types without a handler are counted. A handled record that draws nothing, or
            // that throws, is not.
            if (!Record(type, flags, reader) && skipped != nullptr) {
                ++(*skipped)[type];
            }
        } catch (const EInvalidGraphic&) {
            // Too short for its own fields: the next record is still found by the size.
        }
    }
}

bool TEmfPlusPlayer::Record(std::uint16_t type, std::uint16_t flags, ByteReader& reader) {
    const Handler handler = HandlerOf(type);
    if (handler == nullptr) {
        return false;
    }
    (this->*handler)(flags, reader);
    return true;
}

// State.

void TEmfPlusPlayer::Header(std::uint16_t, ByteReader& reader) {
    // Activates playing. The dpi sets how page units and font or pen units turn into pixels.
    active_ = true;
    reader.Skip(8); // version, flags
    const double dpiX = reader.U32LE();
    const double dpiY = reader.U32LE();
    // A zero dpi on either axis keeps both previous values, so page and pen units are not scaled
    // to nothing.
    if (dpiX > 0 && dpiY > 0) {
        dpiX_ = dpiX;
        dpiY_ = dpiY;
    }
}

void TEmfPlusPlayer::EndOfFile(std::uint16_t, ByteReader&) {
    active_ = false;
}

void TEmfPlusPlayer::GetDC(std::uint16_t, ByteReader&) {
    gdiDrawing_ = true;
}

void TEmfPlusPlayer::Ignore(std::uint16_t, ByteReader&) {}

void TEmfPlusPlayer::Object(std::uint16_t flags, ByteReader& reader) {
    // The low byte of the flags is the object id and bits 8 to 14 are its type; ids past the table
    // are ignored.
    const std::uint8_t id = flags & 0xFF;
    const std::uint32_t type = flags >> 8 & 0x7F;
    if (id >= objects_.size()) {
        return;
    }
    // Cleared first, so the id names nothing while parts are still arriving or if reading the
    // object throws.
    objects_[id] = {};
    const bool continues = (flags & kObjectContinues) != 0;
    // A lone unmarked record for an id that is not being collected holds the whole object.
    if (!continues && !(pending_ && pending_->Id == id)) {
        objects_[id] = ReadPlusObject(type, reader.Bytes(reader.Remaining()));
        return;
    }
    // A large object comes in parts, each but the last marked and naming the whole size. Some
    // writers mark the last part too, or name a size past the parts: the object is also whole
    // when its size is reached or another record comes.
    const std::uint32_t total = continues ? reader.U32LE() : pending_->Total;
    // Starts afresh when this is the first part, or when the type changes for the same id. Parts
    // already gathered under the other type are dropped.
    if (!pending_ || pending_->Id != id || pending_->Type != type) {
        pending_ = TPending{id, type, total, {}};
    }
    const auto part = reader.Bytes(reader.Remaining());
    // Bytes still allowed under the named size; anything past it is cut off. For example, with a
    // total of 10, 8 bytes gathered and a 5-byte part, only 2 bytes are taken and the object is
    // finished at 10.
    const std::size_t room =
        pending_->Total - std::min<std::size_t>(pending_->Total, pending_->Data.size());
    pending_->Data.insert(pending_->Data.end(), part.begin(),
                          part.begin() + static_cast<std::ptrdiff_t>(std::min(room, part.size())));
    if (!continues || pending_->Data.size() >= pending_->Total) {
        FinishPending();
    }
}

void TEmfPlusPlayer::FinishPending() {
    if (pending_) {
        // Moved out and reset before reading, so reading can never see the same parts twice.
        const TPending whole = std::move(*pending_);
        pending_.reset();
        objects_[whole.Id] = ReadPlusObject(whole.Type, whole.Data);
    }
}

void TEmfPlusPlayer::PushState(std::uint32_t id) {
    // Each entry keeps the world transform, page unit and page scale. The matching canvas Save
    // keeps the canvas's own state, such as the clip.
    if (saved_.size() < kMaxPlusStates) {
        saved_.push_back({id, world_, pageUnit_, pageScale_});
        canvas_.Save();
    }
}

void TEmfPlusPlayer::PopState(std::uint32_t id) {
    // Searches from the newest entry, so a repeated id restores the latest one. An id that was
    // never saved, or was dropped past kMaxPlusStates, changes nothing.
    const auto found = std::find_if(saved_.rbegin(), saved_.rend(),
                                    [id](const TSavedState& s) { return s.Id == id; });
    if (found == saved_.rend()) {
        return;
    }
    world_ = found->World;
    pageUnit_ = found->PageUnit;
    pageScale_ = found->PageScale;
    // The found entry's index. Restoring ids [1, 2, 3] to id 2 gives keep = 1: two canvas
    // restores, and saved_ becomes [1].
    const auto keep = static_cast<std::size_t>(saved_.rend() - found) - 1;
    for (std::size_t i = keep; i < saved_.size(); ++i) {
        canvas_.Restore();
    }
    saved_.resize(keep);
}

void TEmfPlusPlayer::Save(std::uint16_t, ByteReader& reader) {
    PushState(reader.U32LE());
}

void TEmfPlusPlayer::Restore(std::uint16_t, ByteReader& reader) {
    PopState(reader.U32LE());
}

void TEmfPlusPlayer::BeginContainer(std::uint16_t, ByteReader& reader) {
    const TBox dest = ReadPlusRect(reader, false);
    const TBox source = ReadPlusRect(reader, false);
    // Pushed before the world changes, so EndContainer with this id brings back the transform from
    // before the container.
    PushState(reader.U32LE());
    const double sourceWidth = source.Right - source.Left;
    const double sourceHeight = source.Bottom - source.Top;
    // A zero-sized source leaves the world transform unchanged, though the state is still pushed.
    if (sourceWidth != 0 && sourceHeight != 0) {
        const double scaleX = (dest.Right - dest.Left) / sourceWidth;
        const double scaleY = (dest.Bottom - dest.Top) / sourceHeight;
        // Maps the source rectangle onto the destination. Source (0,0,100,100) and destination
        // (10,20,50,50) give scale 0.5 and offset (10,20), so (100,100) goes to (60,70). Then
        // applies the container before the world transform.
        const TXForm container{
            scaleX, 0, 0, scaleY, dest.Left - source.Left * scaleX, dest.Top - source.Top * scaleY};
        world_ = container.Then(world_);
    }
}

void TEmfPlusPlayer::SetWorldTransform(std::uint16_t, ByteReader& reader) {
    world_ = ReadPlusMatrix(reader);
}

void TEmfPlusPlayer::ResetWorldTransform(std::uint16_t, ByteReader&) {
    world_ = {};
}

void TEmfPlusPlayer::MultiplyWorldTransform(std::uint16_t flags, ByteReader& reader) {
    const TXForm form = ReadPlusMatrix(reader);
    // With kAppend the new form is applied after the current world transform; otherwise it is
    // applied before it. The same rule holds for translate, scale and rotate.
    world_ = (flags & kAppend) != 0 ? world_.Then(form) : form.Then(world_);
}

void TEmfPlusPlayer::TranslateWorldTransform(std::uint16_t flags, ByteReader& reader) {
    const double dx = PlusFloat(reader);
    const TXForm form{1, 0, 0, 1, dx, PlusFloat(reader)};
    world_ = (flags & kAppend) != 0 ? world_.Then(form) : form.Then(world_);
}

void TEmfPlusPlayer::ScaleWorldTransform(std::uint16_t flags, ByteReader& reader) {
    const double sx = PlusFloat(reader);
    const TXForm form{sx, 0, 0, PlusFloat(reader), 0, 0};
    world_ = (flags & kAppend) != 0 ? world_.Then(form) : form.Then(world_);
}

void TEmfPlusPlayer::RotateWorldTransform(std::uint16_t flags, ByteReader& reader) {
    // The angle comes in degrees, and PlusFloat has already turned a non-finite value into 0.
    const double radians = PlusFloat(reader) * std::numbers::pi / 180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const TXForm form{c, s, -s, c, 0, 0};
    world_ = (flags & kAppend) != 0 ? world_.Then(form) : form.Then(world_);
}

void TEmfPlusPlayer::SetPageTransform(std::uint16_t flags, ByteReader& reader) {
    pageUnit_ = flags & 0xFF;
    const double scale = PlusFloat(reader);
    // A non-positive scale becomes 1. So does a non-finite one, which PlusFloat has already made
    // 0.
    pageScale_ = scale > 0 ? scale : 1;
}

// Mapping.

double TEmfPlusPlayer::UnitScale(std::uint32_t unit) const {
    // World units scale by the square root of the whole transform's area scale. For example, a
    // transform stretching x by 4 and y by 1 makes a world width of 2 into 2 × 2 = 4 pixels.
    if (unit == UnitWorld) {
        return std::sqrt(std::abs(Determinant(Transform())));
    }
    // Other units take pixels per unit at the mean dpi, times the mapper's own area scale per
    // device pixel. For example, a point at 96 dpi under a one-to-one mapper is 1.333 pixels.
    const TPointF origin = mapper_.ToTarget({0, 0});
    const TPointF one = mapper_.ToTarget({1, 1});
    const double device = std::sqrt(std::abs((one.X - origin.X) * (one.Y - origin.Y)));
    return DevicePixels(unit, std::sqrt(dpiX_ * dpiY_)) * device;
}

TXForm TEmfPlusPlayer::Transform() const {
    // Page units are scaled per axis by their own dpi, so unequal horizontal and vertical dpi
    // stretch the page accordingly.
    const TXForm page{pageScale_ * DevicePixels(pageUnit_, dpiX_), 0, 0,
                      pageScale_ * DevicePixels(pageUnit_, dpiY_), 0, 0};
    // Samples the mapper at the origin and the two unit points and builds an affine map from them.
    // The order of steps is world, then page, then target.
    const TPointF origin = mapper_.ToTarget({0, 0});
    const TPointF x = mapper_.ToTarget({1, 0});
    const TPointF y = mapper_.ToTarget({0, 1});
    const TXForm target{x.X - origin.X, x.Y - origin.Y, y.X - origin.X,
                        y.Y - origin.Y, origin.X,       origin.Y};
    return world_.Then(page).Then(target);
}

TPath TEmfPlusPlayer::Map(const TPath& world) const {
    const TXForm t = Transform();
    TPath device = world;
    for (TPointF& p : device.Points) {
        p = t.Apply(p);
        // One unplaceable point drops the whole path; an empty path draws nothing.
        if (!Placeable(p)) {
            return {}; // transforms far beyond any picture: nothing to draw
        }
    }
    return device;
}

template <class T> const T* TEmfPlusPlayer::Find(std::uint32_t id) const {
    // Gives null for an id out of range, or for a slot holding another kind of object, such as a
    // pen id where a brush is wanted.
    return id < objects_.size() ? std::get_if<T>(&objects_[id]) : nullptr;
}

std::optional<TPlusBrush> TEmfPlusPlayer::BrushOf(std::uint16_t flags, std::uint32_t id) const {
    if ((flags & kColorBrush) != 0) {
        // The colour field is 0xAARRGGBB: alpha from the top byte, then red, green and blue.
        return SolidBrush({{static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 8),
                            static_cast<std::uint8_t>(id)},
                           static_cast<std::uint8_t>(id >> 24)});
    }
    if (const auto* brush = Find<TPlusBrush>(id)) {
        return *brush;
    }
    // An unknown brush id gives nothing, and fill records then draw nothing.
    return std::nullopt;
}

// Drawing.

void TEmfPlusPlayer::Fill(const TPath& world, const TPlusBrush& brush) {
    FillDevice(Map(world), brush);
}

void TEmfPlusPlayer::FillDevice(const TPath& device, const TPlusBrush& brush) {
    // A null pen, copy mix and no background, so only the interior is painted in the brush's
    // colours.
    TPen none;
    none.Null = true;
    canvas_.SetPen(none);
    canvas_.SetMix(TMix::Copy);
    canvas_.SetBackground(false, {});
    // A path gradient needs a boundary of at least three points; with fewer, the brush falls
    // through to its linear gradient or its solid or hatch brush.
    if (brush.PathGradient && brush.PathGradient->Boundary.size() >= 3) {
        FillPathGradient(device, *brush.PathGradient);
        return;
    }
    if (!brush.Gradient) {
        // The hatch background is painted first, over the whole shape, and the hatch lines are
        // then drawn over it.
        if (brush.HatchBack) {
            canvas_.SetBrush(SolidBrush(*brush.HatchBack).Brush);
            canvas_.DrawPath(device, true, false);
        }
        canvas_.SetBrush(brush.Brush);
        canvas_.DrawPath(device, true, false);
        return;
    }
    // The gradient's strip drawn across the shape's extent in brush space, cut to the shape.
    const TLinearGradient& gradient = *brush.Gradient;
    const TXForm toDevice = gradient.Transform.Then(Transform());
    const TXForm toBrush = toDevice.Inverse();
    if (device.Empty() || Determinant(toDevice) == 0) {
        return;
    }
    // The shape's bounding box in brush space. Its corners, mapped back, form a device
    // parallelogram that covers the shape, with the gradient's x running along its top edge.
    TBox extent{kEverywhere, kEverywhere, -kEverywhere, -kEverywhere};
    for (const TPointF& p : device.Points) {
        const TPointF b = toBrush.Apply(p);
        extent = {std::min(extent.Left, b.X), std::min(extent.Top, b.Y),
                  std::max(extent.Right, b.X), std::max(extent.Bottom, b.Y)};
    }
    const TPointF topLeft = toDevice.Apply({extent.Left, extent.Top});
    const TPointF topRight = toDevice.Apply({extent.Right, extent.Top});
    const TPointF bottomLeft = toDevice.Apply({extent.Left, extent.Bottom});
    for (const TPointF p : {topLeft, topRight, bottomLeft}) {
        if (!Placeable(p)) {
            return;
        }
    }
    const double length = std::hypot(topRight.X - topLeft.X, topRight.Y - topLeft.Y);
    // One column per device pixel along the top edge, held between 2 and 2048. For example, an
    // edge of 300.4 pixels gives 301 columns.
    const int columns = static_cast<int>(std::clamp(std::ceil(length), 2.0, 2048.0));
    // The clip to the shape is undone by the Restore below, so it does not outlast this fill.
    canvas_.Save();
    canvas_.Clip(device, TClipMode::Intersect);
    const TBitmap strip = GradientStrip(gradient, extent.Left, extent.Right, columns);
    if (strip.Image()->BitCount == 32) {
        canvas_.DrawBitmapAlpha(topLeft, topRight, bottomLeft, strip);
    } else {
        canvas_.DrawBitmap(topLeft, topRight, bottomLeft, strip);
    }
    canvas_.Restore();
}

void TEmfPlusPlayer::FillPathGradient(const TPath& device, const TPathGradient& gradient) {
    // The path gradient's boundary and centre are in brush space and go to the device through the
    // brush transform and then the full transform.
    const TXForm toDevice = gradient.Transform.Then(Transform());
    if (device.Empty() || Determinant(toDevice) == 0) {
        return;
    }
    std::vector<TPointF> boundary;
    TBox box{kEverywhere, kEverywhere, -kEverywhere, -kEverywhere};
    for (const TPointF& p : gradient.Boundary) {
        const TPointF d = toDevice.Apply(p);
        if (!Placeable(d)) {
            return;
        }
        boundary.push_back(d);
        box = {std::min(box.Left, d.X), std::min(box.Top, d.Y), std::max(box.Right, d.X),
               std::max(box.Bottom, d.Y)};
    }
    const TPointF centre = toDevice.Apply(gradient.Centre);
    // A degenerate box, zero wide or tall or NaN, has no area to paint.
    if (!Placeable(centre) || !(box.Right > box.Left) || !(box.Bottom > box.Top)) {
        return;
    }
    // A pixel a device unit, but no more pixels times boundary edges than stay quick: stretched
    // beyond.
    constexpr double kMostSteps = 1 << 24;
    const double width = box.Right - box.Left;
    const double height = box.Bottom - box.Top;
    // Limits cells × edges to about 2^24. With 4 edges and a 4000 × 4000 box, shrink = √(16777216
    // / 64000000) ≈ 0.512, which gives 2048 columns, cut to 1024 by the clamp below. Each cell is
    // then stretched over about 3.9 pixels.
    const double shrink = std::min(
        1.0, std::sqrt(kMostSteps / (static_cast<double>(boundary.size()) * width * height)));
    const int columns = static_cast<int>(std::clamp(std::ceil(width * shrink), 1.0, 1024.0));
    const int rows = static_cast<int>(std::clamp(std::ceil(height * shrink), 1.0, 1024.0));
    canvas_.Save();
    canvas_.Clip(device, TClipMode::Intersect);
    // The picture is aligned to the device axes over the boundary's box and cut to the shape by
    // the clip. Its transparent pixels leave the parts of the shape outside the boundary
    // unpainted.
    canvas_.DrawBitmapAlpha({box.Left, box.Top}, {box.Right, box.Top}, {box.Left, box.Bottom},
                            PathGradientPicture(gradient, boundary, centre, box, columns, rows));
    canvas_.Restore();
}

void TEmfPlusPlayer::Stroke(const TPath& world, std::uint32_t penId) {
    // An unknown pen id draws nothing.
    const TPlusPen* plus = Find<TPlusPen>(penId);
    if (plus == nullptr) {
        return;
    }
    TPen pen;
    const TPlusBrush& brush = plus->Brush;
    // A gradient pen takes the gradient's middle colour. Any other pen takes the brush's own
    // colour, including a path-gradient pen's.
    pen.Color = brush.Gradient ? brush.Gradient->At(0.5).Color : brush.Brush.Color;
    pen.Alpha = brush.Gradient ? brush.Gradient->At(0.5).Alpha : brush.Brush.Alpha;
    pen.Null = brush.Brush.BrushStyle == TBrush::Style::Null;
    // The pen's unit is turned into device pixels. A zero, negative or overflowing width becomes
    // one pixel.
    const double width = FiniteOrZero(plus->Width * UnitScale(plus->Unit));
    pen.Width = width > 0 ? width : 1;
    pen.EndCap = plus->EndCap;
    pen.LineJoin = plus->LineJoin;
    pen.MiterLimit = plus->MiterLimit;
    // Dash lengths are in pen widths. A width of 3 turns dashes {2, 1} into {6, 3} device units.
    for (const double dash : plus->Dashes) {
        pen.Dashes.push_back(dash * pen.Width);
    }
    canvas_.SetPen(pen);
    // A null brush, so the path is only outlined.
    TBrush none;
    none.BrushStyle = TBrush::Style::Null;
    canvas_.SetBrush(none);
    canvas_.SetMix(TMix::Copy);
    canvas_.SetBackground(false, {});
    canvas_.DrawPath(Map(world), false, true);
}

void TEmfPlusPlayer::Clear(std::uint16_t, ByteReader& reader) {
    // The square is already in device space, so FillDevice takes it unmapped; the clip limits what
    // is cleared.
    FillDevice(Everywhere(), SolidBrush(ReadArgb(reader)));
}

void TEmfPlusPlayer::FillRects(std::uint16_t flags, ByteReader& reader) {
    // The brush field comes first in the data and is read even when it names nothing, so the
    // fields after it are read from the right place.
    const auto brush = BrushOf(flags, reader.U32LE());
    const std::uint32_t count = reader.U32LE();
    TPath path;
    for (std::uint32_t i = 0; i < count; ++i) {
        // A count past the data makes a read throw, which Play catches, so nothing is drawn.
        AddRectangle(path, ReadPlusRect(reader, (flags & kCompressed) != 0));
    }
    if (brush) {
        Fill(path, *brush);
    }
}

void TEmfPlusPlayer::DrawRects(std::uint16_t flags, ByteReader& reader) {
    const std::uint32_t count = reader.U32LE();
    TPath path;
    for (std::uint32_t i = 0; i < count; ++i) {
        AddRectangle(path, ReadPlusRect(reader, (flags & kCompressed) != 0));
    }
    // The pen id is the low byte of the flags.
    Stroke(path, flags & 0xFF);
}

void TEmfPlusPlayer::FillPolygon(std::uint16_t flags, ByteReader& reader) {
    const auto brush = BrushOf(flags, reader.U32LE());
    const std::uint32_t count = reader.U32LE();
    const auto points = ReadPlusPoints(reader, count, (flags & kCompressed) != 0);
    if (brush) {
        Fill(LinesPath(points, true), *brush);
    }
}

void TEmfPlusPlayer::DrawLines(std::uint16_t flags, ByteReader& reader) {
    const std::uint32_t count = reader.U32LE();
    const auto points = ReadPlusPoints(reader, count, (flags & kCompressed) != 0);
    Stroke(LinesPath(points, (flags & kClosed) != 0), flags & 0xFF);
}

void TEmfPlusPlayer::DrawBeziers(std::uint16_t flags, ByteReader& reader) {
    const std::uint32_t count = reader.U32LE();
    const auto points = ReadPlusPoints(reader, count, (flags & kCompressed) != 0);
    TPath path;
    // The first point starts the path, and each further group of three is two control points and
    // an end. With 7 points there are two curves; with 6, the last two points are left over and
    // ignored. Fewer than 4 points give an empty path.
    for (std::size_t i = 0; i + 3 < points.size(); i += 3) {
        if (i == 0) {
            path.MoveTo(points[0]);
        }
        path.BezierTo(points[i + 1], points[i + 2], points[i + 3]);
    }
    Stroke(path, flags & 0xFF);
}

void TEmfPlusPlayer::FillClosedCurve(std::uint16_t flags, ByteReader& reader) {
    const auto brush = BrushOf(flags, reader.U32LE());
    const double tension = PlusFloat(reader);
    const std::uint32_t count = reader.U32LE();
    TPath path =
        CardinalPath(ReadPlusPoints(reader, count, (flags & kCompressed) != 0), tension, true);
    // An unmarked record sets Winding false.
    path.Winding = (flags & kWinding) != 0;
    if (brush) {
        Fill(path, *brush);
    }
}

void TEmfPlusPlayer::DrawClosedCurve(std::uint16_t flags, ByteReader& reader) {
    const double tension = PlusFloat(reader);
    const std::uint32_t count = reader.U32LE();
    Stroke(CardinalPath(ReadPlusPoints(reader, count, (flags & kCompressed) != 0), tension, true),
           flags & 0xFF);
}

void TEmfPlusPlayer::DrawCurve(std::uint16_t flags, ByteReader& reader) {
    const double tension = PlusFloat(reader);
    const std::uint32_t first = reader.U32LE();
    const std::uint32_t segments = reader.U32LE();
    const std::uint32_t count = reader.U32LE();
    const auto points = ReadPlusPoints(reader, count, (flags & kCompressed) != 0);
    // A start past the last point draws nothing; a start at the last segment or beyond strokes
    // only a MoveTo.
    if (first < points.size()) {
        Stroke(CardinalPath(points, tension, false, first, segments), flags & 0xFF);
    }
}

void TEmfPlusPlayer::FillEllipse(std::uint16_t flags, ByteReader& reader) {
    const auto brush = BrushOf(flags, reader.U32LE());
    TPath path;
    AddEllipse(path, ReadPlusRect(reader, (flags & kCompressed) != 0));
    if (brush) {
        Fill(path, *brush);
    }
}

void TEmfPlusPlayer::DrawEllipse(std::uint16_t flags, ByteReader& reader) {
    TPath path;
    AddEllipse(path, ReadPlusRect(reader, (flags & kCompressed) != 0));
    Stroke(path, flags & 0xFF);
}

void TEmfPlusPlayer::FillPie(std::uint16_t flags, ByteReader& reader) {
    const auto brush = BrushOf(flags, reader.U32LE());
    const double start = PlusFloat(reader);
    const double sweep = PlusFloat(reader);
    const TPath path =
        ArcPath(ReadPlusRect(reader, (flags & kCompressed) != 0), start, sweep, true);
    if (brush) {
        Fill(path, *brush);
    }
}

void TEmfPlusPlayer::DrawPie(std::uint16_t flags, ByteReader& reader) {
    const double start = PlusFloat(reader);
    const double sweep = PlusFloat(reader);
    Stroke(ArcPath(ReadPlusRect(reader, (flags & kCompressed) != 0), start, sweep, true),
           flags & 0xFF);
}

void TEmfPlusPlayer::DrawArc(std::uint16_t flags, ByteReader& reader) {
    const double start = PlusFloat(reader);
    const double sweep = PlusFloat(reader);
    Stroke(ArcPath(ReadPlusRect(reader, (flags & kCompressed) != 0), start, sweep, false),
           flags & 0xFF);
}

void TEmfPlusPlayer::FillPath(std::uint16_t flags, ByteReader& reader) {
    const auto brush = BrushOf(flags, reader.U32LE());
    // The path id is the low byte of the flags; the brush comes from the data.
    if (const auto* path = Find<TPlusPath>(flags & 0xFF); path && brush) {
        Fill(path->Path, *brush);
    }
}

void TEmfPlusPlayer::DrawPath(std::uint16_t flags, ByteReader& reader) {
    // Here the pen comes from the data and the path id from the flags, the reverse of DrawRects.
    const std::uint32_t pen = reader.U32LE();
    if (const auto* path = Find<TPlusPath>(flags & 0xFF)) {
        Stroke(path->Path, pen);
    }
}

void TEmfPlusPlayer::FillRegion(std::uint16_t flags, ByteReader& reader) {
    const auto brush = BrushOf(flags, reader.U32LE());
    const auto* region = Find<TPlusRegion>(flags & 0xFF);
    if (region == nullptr || !brush) {
        return;
    }
    FillRegionNode(*region->Root, *brush);
}

void TEmfPlusPlayer::FillRegionNode(const TRegionNode& node, const TPlusBrush& brush) {
    // A path leaf is filled directly. A union is filled as its two sides one after the other. Any
    // other node is filled by clipping to the region and filling everywhere.
    if (node.What == TRegionNode::Kind::Path) {
        Fill(node.Leaf, brush);
    } else if (node.What == TRegionNode::Kind::Combine && node.Mode == kCombineUnion) {
        FillRegionNode(*node.Left, brush);
        FillRegionNode(*node.Right, brush);
    } else {
        // Save and Restore keep the region's clip from reaching later drawing.
        canvas_.Save();
        ClipRegion(node, kCombineIntersect);
        FillDevice(Everywhere(), brush);
        canvas_.Restore();
    }
}

// Clipping.

void TEmfPlusPlayer::Clip(const TPath& world, std::uint32_t mode) {
    // An unsupported mode leaves the clip unchanged. An unplaceable path clips with an empty path
    // instead.
    if (const auto clipMode = CombineModeOf(mode)) {
        canvas_.Clip(Map(world), *clipMode);
    }
}

void TEmfPlusPlayer::ClipRegion(const TRegionNode& node, std::uint32_t mode) {
    switch (node.What) {
    case TRegionNode::Kind::Path:
        Clip(node.Leaf, mode);
        break;
    case TRegionNode::Kind::Empty:
        Clip(TPath{}, mode);
        break;
    case TRegionNode::Kind::Infinite:
        if (const auto clipMode = CombineModeOf(mode)) {
            canvas_.Clip(Everywhere(), *clipMode);
        }
        break;
    // Take an outer Intersect over a node Union. Clipping step by step would give (clip ∩ L) ∪ R
    // rather than clip ∩ (L ∪ R), so the right side is skipped there, and the clip takes the left
    // side alone.
    case TRegionNode::Kind::Combine:
        // Joined step by step, which is exact when the whole replaces the clip, or cuts it and
        // the right side only cuts further.
        ClipRegion(*node.Left, mode);
        if (mode == kCombineReplace ||
            (mode == kCombineIntersect &&
             (node.Mode == kCombineIntersect || node.Mode == kCombineExclude))) {
            ClipRegion(*node.Right, node.Mode);
        }
        break;
    }
}

void TEmfPlusPlayer::ResetClip(std::uint16_t, ByteReader&) {
    canvas_.ResetClip();
}

void TEmfPlusPlayer::SetClipRect(std::uint16_t flags, ByteReader& reader) {
    // The combine mode is bits 8 to 11 of the flags; the rectangle is never compressed.
    Clip(BoxPath(ReadPlusRect(reader, false)), flags >> 8 & 0xF);
}

void TEmfPlusPlayer::SetClipPath(std::uint16_t flags, ByteReader&) {
    if (const auto* path = Find<TPlusPath>(flags & 0xFF)) {
        // A path id naming no path leaves the clip as it was.
        Clip(path->Path, flags >> 8 & 0xF);
    }
}

void TEmfPlusPlayer::SetClipRegion(std::uint16_t flags, ByteReader&) {
    if (const auto* region = Find<TPlusRegion>(flags & 0xFF)) {
        ClipRegion(*region->Root, flags >> 8 & 0xF);
    }
}

// Images.

void TEmfPlusPlayer::Bitmap(const TPlusImage& image, const TBox& source, TPointF topLeft,
                            TPointF topRight, TPointF bottomLeft) {
    // An unplaceable corner draws nothing, since the integer rectangle below could not hold it.
    for (const TPointF p : {topLeft, topRight, bottomLeft}) {
        if (!Placeable(p)) {
            return;
        }
    }
    // Upright means no rotation, skew or flip: the top edge is level, the left edge is vertical,
    // and both run toward positive x and y.
    const bool upright = topLeft.Y == topRight.Y && topLeft.X == bottomLeft.X &&
                         topRight.X > topLeft.X && bottomLeft.Y > topLeft.Y;
    const TRect dest{
        static_cast<int>(std::lround(topLeft.X)), static_cast<int>(std::lround(topLeft.Y)),
        static_cast<int>(std::lround(topRight.X)), static_cast<int>(std::lround(bottomLeft.Y))};
    if (!image.Metafile.empty()) {
        // Embedded metafiles are drawn only into an upright rectangle, and only while the nesting
        // depth allows.
        if (!upright || nesting >= kMaxNesting) {
            return;
        }
        // Raised before loading and lowered after, so metafiles drawn inside this one see the
        // deeper count.
        ++nesting;
        try {
            TMetafile metafile;
            TMemoryStream stream(image.Metafile);
            metafile.LoadFromStream(stream);
            metafile.Draw(canvas_, dest);
        } catch (const EInvalidGraphic&) {
        }
        --nesting;
        return;
    }
    // The source rectangle is handed over as x, y, width and height; nothing is drawn when
    // SourcePart yields nothing.
    const auto part =
        SourcePart(*image.Bitmap, {source.Left, source.Top, source.Right - source.Left,
                                   source.Bottom - source.Top, false});
    if (!part) {
        return;
    }
    // Only upright 32-bit pictures with alpha are drawn with alpha. Every other case goes through
    // the three-corner draw, which also handles rotated and skewed placements.
    if (image.HasAlpha && upright && part->Image()->BitCount == 32) {
        canvas_.StretchDrawAlpha(dest, *part);
    } else {
        canvas_.DrawBitmap(topLeft, topRight, bottomLeft, *part);
    }
}

void TEmfPlusPlayer::DrawImage(std::uint16_t flags, ByteReader& reader) {
    // The source rectangle is always in floats; the destination is compressed when flagged.
    reader.Skip(8); // image attributes, source unit (pixels)
    const TBox source = ReadPlusRect(reader, false);
    const TBox dest = ReadPlusRect(reader, (flags & kCompressed) != 0);
    if (const auto* image = Find<TPlusImage>(flags & 0xFF)) {
        const TXForm t = Transform();
        // The three corners are mapped by the full transform, so a rotated world gives a rotated
        // picture.
        Bitmap(*image, source, t.Apply({dest.Left, dest.Top}), t.Apply({dest.Right, dest.Top}),
               t.Apply({dest.Left, dest.Bottom}));
    }
}

void TEmfPlusPlayer::DrawImagePoints(std::uint16_t flags, ByteReader& reader) {
    reader.Skip(8); // image attributes, source unit (pixels)
    const TBox source = ReadPlusRect(reader, false);
    const std::uint32_t count = reader.U32LE();
    const auto points = ReadPlusPoints(reader, count, (flags & kCompressed) != 0);
    const auto* image = Find<TPlusImage>(flags & 0xFF);
    // The three points are the top-left, top-right and bottom-left corners; any other count draws
    // nothing.
    if (image != nullptr && points.size() == 3) {
        const TXForm t = Transform();
        Bitmap(*image, source, t.Apply(points[0]), t.Apply(points[1]), t.Apply(points[2]));
    }
}

// Text.

std::optional<TFont> TEmfPlusPlayer::SelectFont(const TPlusFont& plus, const TXForm& turn,
                                                const TPlusBrush& brush) {
    TFont font;
    font.Face = plus.Face;
    // The em size is turned into device units by its unit. A non-positive, NaN or overflowing
    // height selects no font.
    font.Height = FiniteOrZero(plus.EmSize * UnitScale(plus.Unit));
    if (!(font.Height > 0)) {
        return std::nullopt;
    }
    font.Weight = plus.Bold ? 700 : 400;
    font.Italic = plus.Italic;
    font.Underline = plus.Underline;
    font.StrikeOut = plus.StrikeOut;
    // The angle comes from the turn's first row. A rotation built by RotateWorldTransform for θ
    // degrees has M11 = cos θ and M12 = sin θ, so the font angle is -θ; for example, 90 gives -90.
    font.AngleDegrees = std::atan2(-turn.M12, turn.M11) * 180 / std::numbers::pi;
    canvas_.SetFont(font);
    // The text colour is a gradient's middle colour or the brush's own colour and alpha.
    const TArgb color =
        brush.Gradient ? brush.Gradient->At(0.5) : TArgb{brush.Brush.Color, brush.Brush.Alpha};
    canvas_.SetTextColor(color.Color);
    canvas_.SetTextAlpha(color.Alpha);
    canvas_.SetBackground(false, {});
    return font;
}

void TEmfPlusPlayer::DrawString(std::uint16_t flags, ByteReader& reader) {
    const auto brush = BrushOf(flags, reader.U32LE());
    const TStringFormat* format = Find<TStringFormat>(reader.U32LE());
    const std::uint32_t length = reader.U32LE();
    const TBox layout = ReadPlusRect(reader, false);
    // The length counts UTF-16 units, two bytes each.
    const std::string text = Utf16ToUtf8(reader.Bytes(static_cast<std::size_t>(length) * 2));
    const TPlusFont* plus = Find<TPlusFont>(flags & 0xFF);
    // All fields are read before this check, so a missing font or brush still leaves the record
    // fully read.
    if (plus == nullptr || !brush) {
        return;
    }
    const auto font = SelectFont(*plus, world_, *brush);
    if (!font) {
        return;
    }

    std::vector<std::string> lines{""};
    // Text is split into lines at '\n', and '\r' is dropped. An empty string gives one empty line.
    for (const char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back() += c;
        }
    }
    const double worldScale = UnitScale(UnitWorld);
    // Line height in world units: the device font height over the world scale. For example, a
    // 20-pixel font with world scale 2 gives 1.15 × 20 / 2 = 11.5. A collapsed world, with scale
    // 0, stacks every line at the top.
    const double lineHeight = worldScale > 0 ? kLineSpacing * font->Height / worldScale : 0;
    const std::uint32_t across = format ? format->Alignment : 0;
    const std::uint32_t down = format ? format->LineAlign : 0;
    const double block = lineHeight * static_cast<double>(lines.size());
    // Line alignment 1 centres the block of lines in the layout rectangle, 2 puts it at the
    // bottom, and any other value puts it at the top.
    const double top = down == 1   ? (layout.Top + layout.Bottom - block) / 2
                       : down == 2 ? layout.Bottom - block
                                   : layout.Top;
    TTextAlign align;
    align.Across = across == 1   ? TTextAlign::Horizontal::Center
                   : across == 2 ? TTextAlign::Horizontal::Right
                                 : TTextAlign::Horizontal::Left;
    // GDI+ keeps a sixth of an em between the layout's sides and the text.
    const double padding = worldScale > 0 ? font->Height / 6 / worldScale : 0;
    // Alignment 1 centres each line on the layout's middle, 2 aligns it to the right side less the
    // padding, and any other value aligns it to the left side plus the padding.
    const double x = across == 1   ? (layout.Left + layout.Right) / 2
                     : across == 2 ? layout.Right - padding
                                   : layout.Left + padding;
    const TXForm t = Transform();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each line is placed on its own. A line whose mapped start is unplaceable is left out
        // while the others are drawn.
        if (const TPointF at = t.Apply({x, top + lineHeight * static_cast<double>(i)});
            Placeable(at)) {
            canvas_.TextOut(at, lines[i], {}, align);
        }
    }
}

void TEmfPlusPlayer::DrawDriverString(std::uint16_t flags, ByteReader& reader) {
    const auto brush = BrushOf(flags, reader.U32LE());
    const std::uint32_t options = reader.U32LE();
    const std::uint32_t matrixPresent = reader.U32LE();
    const std::uint32_t count = reader.U32LE();
    // Glyph codes come two bytes each and positions are always uncompressed floats, count of each,
    // before the optional matrix.
    const auto glyphs = reader.Bytes(static_cast<std::size_t>(count) * 2);
    const auto positions = ReadPlusPoints(reader, count, false);
    const TXForm glyphTransform = matrixPresent != 0 ? ReadPlusMatrix(reader) : TXForm{};
    const TPlusFont* plus = Find<TPlusFont>(flags & 0xFF);
    // Glyph numbers of a font the file does not carry cannot be drawn as text.
    if (plus == nullptr || !brush || count == 0 || (options & kCmapLookup) == 0) {
        return;
    }
    // Positions go through the glyph matrix and then the full transform. The font's turn uses the
    // glyph matrix and the world transform only.
    const TXForm t = glyphTransform.Then(Transform());
    const auto font = SelectFont(*plus, glyphTransform.Then(world_), *brush);
    if (!font) {
        return;
    }
    std::vector<double> advances;
    if ((options & kRealizedAdvance) == 0) {
        // Each advance is the device distance between one glyph's mapped position and the next.
        // Positions (0,0), (10,0) and (25,0) with identity transforms give 10 and 15.
        for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
            const TPointF from = t.Apply(positions[i]);
            const TPointF to = t.Apply(positions[i + 1]);
            advances.push_back(std::hypot(to.X - from.X, to.Y - from.Y));
        }
        // The last glyph repeats the previous advance, so the example gives 10, 15, 15. A single
        // glyph gets half the font height.
        advances.push_back(advances.empty() ? font->Height / 2 : advances.back());
    }
    TTextAlign align;
    align.Down = TTextAlign::Vertical::Baseline;
    // The first position is the baseline start. With realized advance the canvas spaces the glyphs
    // itself, since the advances list stays empty.
    if (const TPointF at = t.Apply(positions[0]); Placeable(at)) {
        canvas_.TextOut(at, Utf16ToUtf8(glyphs), advances, align);
    }
}

} // namespace quarnel::metafile
