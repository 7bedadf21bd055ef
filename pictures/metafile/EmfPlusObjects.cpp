// SPDX-License-Identifier: MIT
#include "pictures/metafile/EmfPlusObjects.h"

#include "imaging/Exceptions.h"
#include "imaging/PixelBudget.h"
#include "pictures/icon/IconImage.h"
#include "pictures/metafile/Dib.h"
#include "pictures/metafile/RecordReading.h"
#include "pictures/metafile/TextDecoding.h"

#include <algorithm>
#include <cmath>

namespace quarnel::metafile {
namespace {

// Turns the byte payload of an EMF+ object record into the matching drawing object: a brush, pen,
// path, region, image, font or string format. ReadPlusObject wraps the payload in a ByteReader and
// picks a reader function by object type. Every reader takes its fields strictly in layout order,
// and flag bits decide which optional fields are present, so each optional field has to be read or
// skipped exactly. A pen ends with an embedded brush. Region paths and path-gradient boundary
// paths are parsed from their own sub-reader, bounded by a length prefix. Every float passes
// through PlusFloat, and the two gradient At methods later work out colours from the stops and
// blends read here.
enum ObjectType : std::uint32_t {
    ObjectTypeBrush = 1,
    ObjectTypePen = 2,
    ObjectTypePath = 3,
    ObjectTypeRegion = 4,
    ObjectTypeImage = 5,
    ObjectTypeFont = 6,
    ObjectTypeStringFormat = 7,
};

// These values pick the branch in ReadPlusBrush; any other value gives a Null brush.
enum BrushType : std::uint32_t {
    BrushTypeSolidColor = 0,
    BrushTypeHatchFill = 1,
    BrushTypeTextureFill = 2,
    BrushTypePathGradient = 3,
    BrushTypeLinearGradient = 4,
};

// The linear and path gradient readers share these flag bits, and the texture brush uses the
// transform bit. In both gradients the preset colours win over the blend factors.
constexpr std::uint32_t kBrushTransform = 0x02;
constexpr std::uint32_t kBrushPresetColors = 0x04;
constexpr std::uint32_t kBrushBlendFactorsH = 0x08;
// Only these two wrap modes set Mirrored; every other wrap value leaves it false.
constexpr std::uint32_t kWrapModeTileFlipX = 1;
constexpr std::uint32_t kWrapModeTileFlipXY = 3;
// GDI+ hatch styles up to 5 are GDI's own; the rest are shaded fills.
constexpr std::uint32_t kLastGdiHatch = 5;

// A compressed path holds 16-bit integer points read by ReadPoints, and a relative path holds
// byte-coded deltas. Point types use their low three bits for the kind and 0x80 to close the
// figure.
constexpr std::uint32_t kPathCompressed = 0x4000;
constexpr std::uint32_t kPathRunLengths = 0x1000;
constexpr std::uint32_t kPathRelative = 0x0800;
constexpr std::uint8_t kPointTypeLine = 1;
constexpr std::uint8_t kPointTypeBezier = 3;
constexpr std::uint8_t kPointCloseSubpath = 0x80;

// Any node type outside these four is taken as a combine mode that is followed by two child nodes.
constexpr std::uint32_t kRegionRect = 0x10000000;
constexpr std::uint32_t kRegionPath = 0x10000001;
constexpr std::uint32_t kRegionEmpty = 0x10000002;
constexpr std::uint32_t kRegionInfinite = 0x10000003;
// Deeper trees are refused rather than followed down the stack.
constexpr int kMaxRegionDepth = 64;

// The bits per pixel sit in bits 8 to 15 of a pixel format, apart from these flag bits.
constexpr std::uint32_t kImageBitmap = 1;
constexpr std::uint32_t kImageMetafile = 2;
constexpr std::uint32_t kBitmapCompressed = 1;
constexpr std::uint32_t kPixelFormatIndexed = 0x00010000;
constexpr std::uint32_t kPixelFormatAlpha = 0x00040000;
constexpr std::uint32_t kPixelFormatPremultiplied = 0x00080000;
constexpr std::int32_t kMaxImageSide = 1 << 15;

// Interpolates each channel linearly, so t = 0 gives a and t = 1 gives b. For example, red 0 and
// 200 at t = 0.25 gives 50. Alpha is not mixed here, and callers work it out themselves.
TColor Mix(TArgb a, TArgb b, double t) {
    auto channel = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
    };
    return {channel(a.Color.Red, b.Color.Red), channel(a.Color.Green, b.Color.Green),
            channel(a.Color.Blue, b.Color.Blue)};
}

std::vector<float> ReadFloats(ByteReader& reader, std::uint32_t count) {
    // Each float takes 4 bytes, so a count that the remaining bytes cannot hold goes to Fail
    // before any value is read.
    if (count > reader.Remaining() / 4) {
        reader.Fail();
    }
    std::vector<float> values;
    for (std::uint32_t i = 0; i < count; ++i) {
        values.push_back(static_cast<float>(PlusFloat(reader)));
    }
    return values;
}

// Reads the flags, wrap mode, rectangle, start and end colours and reserved bytes, then the
// optional transform and one of the two colour tables. With neither table the gradient runs from
// the start colour at 0 to the end colour at 1.
TLinearGradient ReadLinearGradient(ByteReader& reader) {
    TLinearGradient gradient;
    const std::uint32_t flags = reader.U32LE();
    const std::uint32_t wrap = reader.U32LE();
    gradient.Mirrored = wrap == kWrapModeTileFlipX || wrap == kWrapModeTileFlipXY;
    gradient.Rect = ReadPlusRect(reader, false);
    const TArgb start = ReadArgb(reader);
    const TArgb end = ReadArgb(reader);
    reader.Skip(8); // reserved
    gradient.Stops = {{0, start}, {1, end}};
    if ((flags & kBrushTransform) != 0) {
        gradient.Transform = ReadPlusMatrix(reader);
    }
    if ((flags & kBrushPresetColors) != 0) {
        // Preset colours replace the default stops: first come count positions, then count
        // colours.
        const std::uint32_t count = reader.U32LE();
        const std::vector<float> positions = ReadFloats(reader, count);
        gradient.Stops.clear();
        for (std::uint32_t i = 0; i < count; ++i) {
            gradient.Stops.emplace_back(positions[i], ReadArgb(reader));
        }
    } else if ((flags & kBrushBlendFactorsH) != 0) {
        const std::uint32_t count = reader.U32LE();
        const std::vector<float> positions = ReadFloats(reader, count);
        const std::vector<float> factors = ReadFloats(reader, count);
        gradient.Stops.clear();
        for (std::uint32_t i = 0; i < count; ++i) {
            // Each blend factor mixes the start and end colours, and alpha is fixed at 255. For
            // example, a factor of 0.25 between black and white gives grey 64 (63.75 rounded).
            gradient.Stops.emplace_back(positions[i], TArgb{Mix(start, end, factors[i]), 255});
        }
    }
    // At walks the stops in order, so they are sorted by position. Stops at the same position keep
    // their record order.
    std::stable_sort(gradient.Stops.begin(), gradient.Stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return gradient;
}

// Pixels rows top first, stride bytes apart, in one of the GDI+ pixel formats.
std::optional<TPlusImage> ReadPixels(ByteReader& reader, std::int32_t width, std::int32_t height,
                                     std::int32_t stride, std::uint32_t format) {
    // For example, a format whose second byte is 0x18 gives 24 bits.
    const int bits = static_cast<int>(format >> 8 & 0xFF);
    std::vector<TArgb> palette;
    // A palette is present only when the indexed flag is set. Each entry is 4 bytes, so the count
    // is checked against the bytes left.
    if ((format & kPixelFormatIndexed) != 0) {
        reader.Skip(4); // palette flags
        const std::uint32_t count = reader.U32LE();
        if (count > reader.Remaining() / 4) {
            reader.Fail();
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            palette.push_back(ReadArgb(reader));
        }
    }
    const bool indexed = bits == 1 || bits == 4 || bits == 8;
    // Refuses depths other than 1, 4, 8, 24 and 32, indexed data without a palette, a stride that
    // is not positive, and a stride too short for one row. For example, width 10 at 24 bits needs
    // 240 bits, or 30 bytes, so a stride of 28 is refused.
    if ((!indexed && bits != 24 && bits != 32) || (indexed && palette.empty()) || stride <= 0 ||
        static_cast<std::uint64_t>(stride) * 8 < static_cast<std::uint64_t>(width) * bits) {
        return std::nullopt;
    }
    const auto pixels = reader.Bytes(static_cast<std::size_t>(stride) * height);
    // Alpha is read only from 32-bit pixels whose format has the alpha flag. Otherwise the pixel
    // is opaque, and the fourth byte of a 32-bit pixel is ignored.
    const bool alpha = bits == 32 && (format & kPixelFormatAlpha) != 0;
    const bool premultiplied = (format & kPixelFormatPremultiplied) != 0;
    auto image = icon::NewAlphaImage(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = pixels.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* out = image->Row(y);
        for (int x = 0; x < width; ++x, out += 4) {
            if (indexed) {
                // Packed indices are read from the high bits first. For example, at 4 bits and x =
                // 3, bit is 12, so the byte is 1 and the shift is 0, which gives the low nibble of
                // the second byte. An index past the palette takes the last entry.
                const int bit = x * bits;
                const int index = in[bit / 8] >> (8 - bits - bit % 8) & ((1 << bits) - 1);
                const TArgb& entry = palette[std::min<std::size_t>(index, palette.size() - 1)];
                out[0] = entry.Color.Blue;
                out[1] = entry.Color.Green;
                out[2] = entry.Color.Red;
                out[3] = entry.Alpha;
                continue;
            }
            // The three colour bytes are copied in their stored order into the first three output
            // bytes.
            const std::uint8_t* pixel = in + static_cast<std::size_t>(x) * (bits / 8);
            const std::uint8_t a = alpha ? pixel[3] : 255;
            for (int c = 0; c < 3; ++c) {
                // Undoes premultiplication. For example, a stored 64 at alpha 128 gives 64 * 255 /
                // 128 = 127. The min caps a colour that is larger than its alpha, and alpha 0
                // keeps the stored value.
                out[c] = premultiplied && a != 0
                             ? static_cast<std::uint8_t>(std::min(255, pixel[c] * 255 / a))
                             : pixel[c];
            }
            out[3] = a;
        }
    }
    TPlusImage result;
    auto bitmap = std::make_shared<TBitmap>();
    bitmap->SetImage(std::move(image));
    result.Bitmap = std::move(bitmap);
    // Indexed images count as having alpha because every palette entry carries its own alpha.
    result.HasAlpha = alpha || !palette.empty();
    return result;
}

// A PNG or a BMP file; other compressed formats are not drawn.
std::optional<TPlusImage> ReadCompressed(std::span<const std::uint8_t> data) {
    // Only the first four signature bytes are compared, and the data must also be longer than 8
    // bytes.
    static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
    constexpr std::size_t kBmpFileHeader = 14;
    TPlusImage result;
    auto bitmap = std::make_shared<TBitmap>();
    if (data.size() > 8 &&
        std::equal(std::begin(kPngSignature), std::end(kPngSignature), data.begin())) {
        bitmap->SetImage(icon::DecodeIconPng(data));
        result.HasAlpha = true;
    } else if (data.size() > kBmpFileHeader && data[0] == 'B' && data[1] == 'M') {
        // The BMP file header is 14 bytes, and the 32-bit value at byte 10 gives the start of the
        // pixel bits, counted from the start of the file. The info header follows the file header.
        // An offset past the data gives ReadDib an empty span of bits.
        ByteReader reader(data, messages::kInvalidMetafile);
        reader.Skip(10);
        const std::uint32_t bitsOffset = reader.U32LE();
        const auto info = data.subspan(kBmpFileHeader);
        auto dib = ReadDib(info, bitsOffset < data.size() ? data.subspan(bitsOffset)
                                                          : std::span<const std::uint8_t>{});
        if (!dib) {
            return std::nullopt;
        }
        *bitmap = *dib;
    } else {
        return std::nullopt;
    }
    result.Bitmap = std::move(bitmap);
    return result;
}

// Handles the metafile and bitmap image types; any other type gives no image.
std::optional<TPlusImage> ReadImage(ByteReader& reader) {
    reader.Skip(4); // version
    const std::uint32_t type = reader.U32LE();
    if (type == kImageMetafile) {
        // The metafile type: the loader tells them apart itself. The size: Office leaves the
        // placeable header out of it, so the metafile is taken as all the object holds.
        reader.Skip(8);
        const auto bytes = reader.Bytes(reader.Remaining());
        TPlusImage image;
        image.Metafile.assign(bytes.begin(), bytes.end());
        return image;
    }
    if (type != kImageBitmap) {
        return std::nullopt;
    }
    const std::int32_t width = I32(reader);
    const std::int32_t height = I32(reader);
    const std::int32_t stride = I32(reader);
    const std::uint32_t format = reader.U32LE();
    const std::uint32_t storage = reader.U32LE();
    // Compressed data ignores the width, height, stride and format that were read, and takes the
    // rest of the payload.
    if (storage == kBitmapCompressed) {
        return ReadCompressed(reader.UpTo(reader.Remaining()));
    }
    // Each side must lie between 1 and 32768, and the size at 4 bytes per pixel must pass the
    // pixel budget against the remaining bytes. This happens before the output image is created.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        !WithinPixelBudget(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
                               4,
                           reader.Remaining())) {
        return std::nullopt;
    }
    return ReadPixels(reader, width, height, stride, format);
}

// Cap value 1 gives square and 2 gives round; every other value, custom ones included, falls back
// to flat.
TPen::Cap CapOf(std::int32_t cap) {
    switch (cap) {
    case 1:
        return TPen::Cap::Square;
    case 2:
        return TPen::Cap::Round;
    default:
        return TPen::Cap::Flat;
    }
}

// Join value 1 gives bevel and 2 gives round; every other value gives miter.
TPen::Join JoinOf(std::uint32_t join) {
    switch (join) {
    case 1:
        return TPen::Join::Bevel;
    case 2:
        return TPen::Join::Round;
    default:
        return TPen::Join::Miter;
    }
}

// The dash and gap lengths, in pen widths, of the line styles before the custom one.
std::vector<double> DashesOf(std::int32_t style) {
    // Style 0 (solid), style 5 (custom) and unknown styles give an empty list, so the line is
    // drawn without dashes.
    switch (style) {
    case 1:
        return {3, 1};
    case 2:
        return {1, 1};
    case 3:
        return {3, 1, 1, 1};
    case 4:
        return {3, 1, 1, 1, 1, 1};
    default:
        return {};
    }
}

// Optional fields follow in the order of the flag bits, and each one is read or skipped by its
// size. The 24-byte transform is six floats. The pen's brush comes after all of them, so any field
// read with the wrong size shifts the brush.
TPlusPen ReadPen(ByteReader& reader) {
    enum PenFlag : std::uint32_t {
        Transform = 0x01,
        StartCap = 0x02,
        EndCap = 0x04,
        Join = 0x08,
        MiterLimit = 0x10,
        LineStyle = 0x20,
        DashedLineCap = 0x40,
        DashOffset = 0x80,
        DashedLine = 0x100,
        Alignment = 0x200,
        CompoundLine = 0x400,
        CustomStartCap = 0x800,
        CustomEndCap = 0x1000,
    };
    TPlusPen pen;
    reader.Skip(8); // version, type
    const std::uint32_t flags = reader.U32LE();
    pen.Unit = reader.U32LE();
    // The absolute value means a negative width is drawn as a positive one.
    pen.Width = std::abs(PlusFloat(reader));
    if ((flags & Transform) != 0) {
        reader.Skip(24);
    }
    if ((flags & StartCap) != 0) {
        reader.Skip(4);
    }
    if ((flags & EndCap) != 0) {
        pen.EndCap = CapOf(I32(reader));
    }
    if ((flags & Join) != 0) {
        pen.LineJoin = JoinOf(reader.U32LE());
    }
    if ((flags & MiterLimit) != 0) {
        // A miter limit below 1 is raised to 1.
        pen.MiterLimit = std::max(1.0, PlusFloat(reader));
    }
    // Dash lengths without a line style dash the line as a custom style does.
    std::int32_t style = 5;
    if ((flags & LineStyle) != 0) {
        style = I32(reader);
        pen.Dashes = DashesOf(style);
    }
    if ((flags & DashedLineCap) != 0) {
        reader.Skip(4);
    }
    if ((flags & DashOffset) != 0) {
        reader.Skip(4);
    }
    if ((flags & DashedLine) != 0) {
        const auto lengths = ReadFloats(reader, reader.U32LE());
        // A preset style keeps its own pattern, but the floats are still read so the reader moves
        // past them.
        if (style == 5) {
            pen.Dashes.assign(lengths.begin(), lengths.end());
        }
    }
    if ((flags & Alignment) != 0) {
        reader.Skip(4);
    }
    if ((flags & CompoundLine) != 0) {
        // Compound line widths are read and dropped only to move past them.
        ReadFloats(reader, reader.U32LE());
    }
    for (const std::uint32_t cap : {CustomStartCap, CustomEndCap}) {
        if ((flags & cap) != 0) {
            // Each custom cap is skipped by its 32-bit length prefix.
            reader.Skip(reader.U32LE());
        }
    }
    pen.Brush = ReadPlusBrush(reader);
    return pen;
}

// One coordinate of a relative point: 7 bits signed in a byte, or 15 in two when the high bit
// is set.
double RelativeCoordinate(ByteReader& reader) {
    // For example, 0x7F shifts to 0xFE, which is -2 as int8, and shifting back gives -1. The bytes
    // 0x80 0x05 give 5, and 0xC0 0x00 give 0x4000, which becomes -16384.
    const std::uint8_t first = reader.U8();
    if ((first & 0x80) == 0) {
        return static_cast<std::int8_t>(first << 1) >> 1;
    }
    const int value = (first & 0x7F) << 8 | reader.U8();
    return value >= 0x4000 ? value - 0x8000 : value;
}

// Reads count points, then count type bytes, and builds the figures from them.
TPath ReadPath(ByteReader& reader) {
    reader.Skip(4); // version
    const std::uint32_t count = reader.U32LE();
    const std::uint32_t flags = reader.U32LE();
    std::vector<TPointF> points;
    if ((flags & kPathRelative) != 0) {
        // A relative point takes at least two bytes.
        if (count > reader.Remaining() / 2) {
            reader.Fail();
        }
        // Relative deltas add up from a default-constructed TPointF, and each point is the running
        // sum.
        TPointF at;
        for (std::uint32_t i = 0; i < count; ++i) {
            const double dx = RelativeCoordinate(reader);
            at = {at.X + dx, at.Y + RelativeCoordinate(reader)};
            points.push_back(at);
        }
    } else {
        points = ReadPlusPoints(reader, count, (flags & kPathCompressed) != 0);
    }
    std::vector<std::uint8_t> types;
    while (types.size() < count) {
        if ((flags & kPathRunLengths) != 0) {
            // A run byte uses only its low six bits. A run longer than the points still left is
            // cut short, and a run of zero adds nothing, so the loop reads the next pair.
            const std::uint8_t run = reader.U8() & 0x3F;
            const std::uint8_t type = reader.U8();
            types.insert(types.end(), std::min<std::size_t>(run, count - types.size()), type);
        } else {
            types.push_back(reader.U8());
        }
    }
    TPath path;
    bool open = false;
    // A point starts a new figure when no figure is open or its kind is neither line nor Bezier. A
    // Bezier needs three points in a row of Bezier type; otherwise it becomes a line. For example,
    // the types 0,3,3,3,0x81 give a move, a curve through points 1 to 3, then a line to point 4
    // that closes the figure.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::uint8_t kind = types[i] & 0x07;
        if (!open || (kind != kPointTypeLine && kind != kPointTypeBezier)) {
            path.MoveTo(points[i]);
        } else if (kind == kPointTypeBezier && i + 2 < points.size() &&
                   (types[i + 1] & 0x07) == kPointTypeBezier &&
                   (types[i + 2] & 0x07) == kPointTypeBezier) {
            path.BezierTo(points[i], points[i + 1], points[i + 2]);
            i += 2;
        } else {
            path.LineTo(points[i]);
        }
        open = true;
        // After a curve, i points at its last control point, so that point's close flag ends the
        // figure.
        if ((types[i] & kPointCloseSubpath) != 0) {
            path.CloseFigure();
            open = false;
        }
    }
    return path;
}

// Reads one node of a region tree, following combine nodes recursively. The depth grows by one for
// each level, so the check refuses trees deeper than 64.
std::shared_ptr<const TRegionNode> ReadRegionNode(ByteReader& reader, int depth) {
    if (depth > kMaxRegionDepth) {
        reader.Fail();
    }
    auto node = std::make_shared<TRegionNode>();
    const std::uint32_t type = reader.U32LE();
    switch (type) {
    // A rectangle leaf becomes a closed four-corner path.
    case kRegionRect: {
        node->What = TRegionNode::Kind::Path;
        const TBox box = ReadPlusRect(reader, false);
        node->Leaf.MoveTo({box.Left, box.Top});
        node->Leaf.LineTo({box.Right, box.Top});
        node->Leaf.LineTo({box.Right, box.Bottom});
        node->Leaf.LineTo({box.Left, box.Bottom});
        node->Leaf.CloseFigure();
        break;
    }
    case kRegionPath: {
        node->What = TRegionNode::Kind::Path;
        // The path leaf is parsed from a sub-reader bounded by its length prefix, so bytes the
        // path leaves unread do not shift the next node.
        ByteReader pathReader(reader.Bytes(reader.U32LE()), messages::kInvalidMetafile);
        node->Leaf = ReadPath(pathReader);
        break;
    }
    // An empty node leaves What at its default.
    case kRegionEmpty:
        break;
    case kRegionInfinite:
        node->What = TRegionNode::Kind::Infinite;
        break;
    default:
        // The unknown type value is kept as the combine mode, and the left child is read before
        // the right.
        node->What = TRegionNode::Kind::Combine;
        node->Mode = type;
        node->Left = ReadRegionNode(reader, depth + 1);
        node->Right = ReadRegionNode(reader, depth + 1);
        break;
    }
    return node;
}

TPlusFont ReadFont(ByteReader& reader) {
    TPlusFont font;
    reader.Skip(4); // version
    font.EmSize = PlusFloat(reader);
    font.Unit = reader.U32LE();
    const std::uint32_t style = reader.U32LE();
    // The style bits give bold (1), italic (2), underline (4) and strikeout (8).
    font.Bold = (style & 1) != 0;
    font.Italic = (style & 2) != 0;
    font.Underline = (style & 4) != 0;
    font.StrikeOut = (style & 8) != 0;
    reader.Skip(4); // reserved
    const std::uint32_t length = reader.U32LE();
    // The name length counts UTF-16 units, so the byte count is twice the length.
    font.Face = Utf16ToUtf8(reader.UpTo(static_cast<std::size_t>(length) * 2));
    return font;
}

// Keeps only the horizontal and line alignment; the rest of the record is not read.
TStringFormat ReadStringFormat(ByteReader& reader) {
    reader.Skip(12); // version, flags, language
    TStringFormat format;
    format.Alignment = reader.U32LE();
    format.LineAlign = reader.U32LE();
    return format;
}

// A boundary path's figures as one polygon, curves cut into straight pieces.
std::vector<TPointF> Polygon(const TPath& path) {
    std::vector<TPointF> polygon;
    for (std::size_t i = 0; i < path.Points.size(); ++i) {
        if ((path.Types[i] & ~TPath::Close) == TPath::Bezier && i + 2 < path.Points.size() &&
            !polygon.empty()) {
            const TPointF start = polygon.back();
            for (int step = 1; step <= 8; ++step) {
                polygon.push_back(BezierPoint(start, path.Points[i], path.Points[i + 1],
                                              path.Points[i + 2], step / 8.0));
            }
            i += 2;
        } else {
            polygon.push_back(path.Points[i]);
        }
    }
    return polygon;
}

TPathGradient ReadPathGradient(ByteReader& reader) {
    constexpr std::uint32_t kBoundaryPath = 0x01;
    TPathGradient gradient;
    const std::uint32_t flags = reader.U32LE();
    reader.Skip(4); // wrap mode: the boundary bounds the brush
    gradient.CentreColor = ReadArgb(reader);
    // The centre is always one float point.
    gradient.Centre = ReadPlusPoints(reader, 1, false).front();
    const std::uint32_t colors = reader.U32LE();
    // Each surround colour takes 4 bytes, so the count is checked before any are read.
    if (colors > reader.Remaining() / 4) {
        reader.Fail();
    }
    for (std::uint32_t i = 0; i < colors; ++i) {
        gradient.SurroundColors.push_back(ReadArgb(reader));
    }
    if ((flags & kBoundaryPath) != 0) {
        // The boundary path has a length prefix and its own sub-reader. Without the flag, the
        // boundary is a counted list of float points.
        ByteReader pathReader(reader.Bytes(reader.U32LE()), messages::kInvalidMetafile);
        gradient.Boundary = Polygon(ReadPath(pathReader));
    } else {
        gradient.Boundary = ReadPlusPoints(reader, reader.U32LE(), false);
    }
    if ((flags & kBrushTransform) != 0) {
        gradient.Transform = ReadPlusMatrix(reader);
    }
    // Preset colours are never read here. With the preset flag set, the blend is also left empty,
    // so At uses the raw position.
    if ((flags & kBrushPresetColors) == 0 && (flags & kBrushBlendFactorsH) != 0) {
        const std::uint32_t count = reader.U32LE();
        const std::vector<float> positions = ReadFloats(reader, count);
        const std::vector<float> factors = ReadFloats(reader, count);
        for (std::uint32_t i = 0; i < count; ++i) {
            gradient.Blend.emplace_back(positions[i], factors[i]);
        }
        // Pairs are sorted by position, then by factor, so At can walk them in order.
        std::stable_sort(gradient.Blend.begin(), gradient.Blend.end());
    }
    return gradient;
}

} // namespace

// NaN and infinite floats become 0, so they never reach coordinates or sizes.
double PlusFloat(ByteReader& reader) {
    const double value = F32(reader);
    return std::isfinite(value) ? value : 0;
}

// Reads six floats in the order M11, M12, M21, M22, Dx, Dy.
TXForm ReadPlusMatrix(ByteReader& reader) {
    TXForm form;
    for (double* value : {&form.M11, &form.M12, &form.M21, &form.M22, &form.Dx, &form.Dy}) {
        *value = PlusFloat(reader);
    }
    return form;
}

TArgb ReadArgb(ByteReader& reader) {
    // The colour is a little-endian 0xAARRGGBB value. For example, 0x80FF0000 gives red 255 at
    // alpha 128.
    const std::uint32_t value = reader.U32LE();
    return {{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
             static_cast<std::uint8_t>(value)},
            static_cast<std::uint8_t>(value >> 24)};
}

// A position at or before the first stop takes its colour, and one past the last stop takes the
// last colour. Otherwise the first stop at or after the position is blended with the stop before
// it. Stops at the same position give t = 1. For example, stops (0, black at alpha 255) and (1,
// white at alpha 0) at 0.25 give grey 64 at alpha 191.
TArgb TLinearGradient::At(double position) const {
    if (Stops.empty()) {
        return {};
    }
    if (position <= Stops.front().first) {
        return Stops.front().second;
    }
    for (std::size_t i = 1; i < Stops.size(); ++i) {
        const auto& [to, last] = Stops[i];
        if (position <= to) {
            const auto& [from, first] = Stops[i - 1];
            const double t = to > from ? (position - from) / (to - from) : 1;
            return {Mix(first, last, t), static_cast<std::uint8_t>(std::lround(
                                             first.Alpha + (last.Alpha - first.Alpha) * t))};
        }
    }
    return Stops.back().second;
}

// The edge picks the surround colour, and along blends it toward the next edge's colour, wrapping
// round the boundary. With fewer colours than edges, the index is held at the last colour. Then
// share 0 gives the surround colour and share 1 gives the centre colour.
TArgb TPathGradient::At(std::size_t edge, double along, double position) const {
    TArgb surround = CentreColor;
    if (!SurroundColors.empty()) {
        const std::size_t last = SurroundColors.size() - 1;
        const std::size_t next = Boundary.empty() ? 0 : (edge + 1) % Boundary.size();
        const TArgb from = SurroundColors[std::min(edge, last)];
        const TArgb to = SurroundColors[std::min(next, last)];
        surround = {Mix(from, to, along), static_cast<std::uint8_t>(std::lround(
                                              from.Alpha + (to.Alpha - from.Alpha) * along))};
    }
    double share = position;
    // The blend maps the position piecewise linearly. Positions below the first pair take its
    // factor, and positions above every pair keep the last factor. For example, the pairs (0,0)
    // and (1,1) leave the share equal to the position.
    if (!Blend.empty()) {
        share = Blend.back().second;
        if (position <= Blend.front().first) {
            share = Blend.front().second;
        }
        for (std::size_t i = 1; i < Blend.size(); ++i) {
            const auto [from, fromShare] = Blend[i - 1];
            const auto [to, toShare] = Blend[i];
            if (position >= from && position <= to) {
                const double t = to > from ? (position - from) / (to - from) : 1;
                share = fromShare + (toShare - fromShare) * t;
                break;
            }
        }
    }
    share = std::clamp(share, 0.0, 1.0);
    return {Mix(surround, CentreColor, share),
            static_cast<std::uint8_t>(
                std::lround(surround.Alpha + (CentreColor.Alpha - surround.Alpha) * share))};
}

TPlusBrush ReadPlusBrush(ByteReader& reader) {
    reader.Skip(4); // version
    const std::uint32_t type = reader.U32LE();
    TPlusBrush plus;
    TBrush& brush = plus.Brush;
    switch (type) {
    case BrushTypeSolidColor: {
        const TArgb color = ReadArgb(reader);
        brush.Color = color.Color;
        brush.Alpha = color.Alpha;
        break;
    }
    case BrushTypeHatchFill: {
        const std::uint32_t style = reader.U32LE();
        const TArgb fore = ReadArgb(reader);
        const TArgb back = ReadArgb(reader);
        // Hatch styles above 5 become a flat colour halfway between the foreground and background,
        // and the brush alpha keeps its default.
        if (style <= kLastGdiHatch) {
            brush.BrushStyle = TBrush::Style::Hatched;
            brush.Hatch = static_cast<int>(style);
            brush.Color = fore.Color;
            brush.Alpha = fore.Alpha;
            plus.HatchBack = back;
        } else {
            brush.Color = Mix(fore, back, 0.5);
        }
        break;
    }
    case BrushTypeTextureFill: {
        const std::uint32_t flags = reader.U32LE();
        reader.Skip(4); // wrap mode
        // A texture transform is six floats and is skipped.
        if ((flags & kBrushTransform) != 0) {
            reader.Skip(24);
        }
        const auto image = ReadImage(reader);
        // An unreadable image, or a metafile image without a bitmap, leaves the brush as it was
        // constructed.
        if (image && image->Bitmap) {
            brush.BrushStyle = TBrush::Style::Pattern;
            brush.Pattern = image->Bitmap;
        }
        break;
    }
    case BrushTypePathGradient:
        plus.PathGradient = ReadPathGradient(reader);
        // Path and linear gradients also set a flat colour: the centre colour, or the colour at
        // the middle of the linear gradient. The linear case leaves the alpha at its default.
        brush.Color = plus.PathGradient->CentreColor.Color;
        brush.Alpha = plus.PathGradient->CentreColor.Alpha;
        break;
    case BrushTypeLinearGradient:
        plus.Gradient = ReadLinearGradient(reader);
        brush.Color = plus.Gradient->At(0.5).Color;
        break;
    default:
        brush.BrushStyle = TBrush::Style::Null;
        break;
    }
    return plus;
}

std::vector<TPointF> ReadPlusPoints(ByteReader& reader, std::uint32_t count, bool compressed) {
    // Compressed points go to ReadPoints. Float points take 8 bytes each, so the count is checked
    // against the bytes left.
    if (compressed) {
        return ReadPoints(reader, count, true);
    }
    if (count > reader.Remaining() / 8) {
        reader.Fail();
    }
    std::vector<TPointF> points;
    points.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const double x = PlusFloat(reader);
        points.push_back({x, PlusFloat(reader)});
    }
    return points;
}

// The x, y, width and height fields become left, top, right and bottom. For example, x = 10 with
// width 5 gives right 15. A compressed rectangle uses 16-bit integers.
TBox ReadPlusRect(ByteReader& reader, bool compressed) {
    if (compressed) {
        const double x = I16(reader);
        const double y = I16(reader);
        const double width = I16(reader);
        return {x, y, x + width, y + I16(reader)};
    }
    const double x = PlusFloat(reader);
    const double y = PlusFloat(reader);
    const double width = PlusFloat(reader);
    return {x, y, x + width, y + PlusFloat(reader)};
}

// Each object gets a fresh reader over its own payload. An image that cannot be read, or an
// unknown object type, gives a default-constructed object.
TPlusObject ReadPlusObject(std::uint32_t type, std::span<const std::uint8_t> data) {
    ByteReader reader(data, messages::kInvalidMetafile);
    switch (type) {
    case ObjectTypeBrush:
        return ReadPlusBrush(reader);
    case ObjectTypePen:
        return ReadPen(reader);
    case ObjectTypePath:
        return TPlusPath{ReadPath(reader)};
    case ObjectTypeRegion:
        // The 8 skipped bytes are the version and the node count; the tree itself decides how many
        // nodes are read.
        reader.Skip(8); // version, node count
        return TPlusRegion{ReadRegionNode(reader, 0)};
    case ObjectTypeImage:
        if (auto image = ReadImage(reader)) {
            return std::move(*image);
        }
        return {};
    case ObjectTypeFont:
        return ReadFont(reader);
    case ObjectTypeStringFormat:
        return ReadStringFormat(reader);
    default:
        return {};
    }
}

} // namespace quarnel::metafile
