// SPDX-License-Identifier: MIT
#include "pictures/metafile/DrawnExtent.h"

#include "imaging/Exceptions.h"
#include "pictures/metafile/RecordReading.h"

#include <algorithm>
#include <vector>

namespace quarnel::metafile {
namespace {

// Each record begins with its size, counted in 16-bit words, as a 32-bit value, then a 16-bit
// function number: six bytes in all.
constexpr std::size_t kRecordHeaderSize = 6;
constexpr std::uint16_t kTextOut = 0x0521;
constexpr std::uint16_t kPolygon = 0x0324;
constexpr std::uint16_t kPolyline = 0x0325;
constexpr std::uint16_t kPolyPolygon = 0x0538;

// Where a record's parameters (16-bit words) place a point, and the size beside it if any.
struct TPlacedWords {
    std::uint16_t Function;
    int Y, X;
    // A value of -1 means the placement has no size. Only the three bitmap records give one, and
    // their far corner is the point plus that width and height.
    int Height = -1, Width = -1;
};

// Records of a fixed layout that draw; rectangles give two corners.
constexpr TPlacedWords kPlaced[] = {
    {0x0213, 0, 1},        // LineTo
    {0x0214, 0, 1},        // MoveTo
    {0x0A32, 0, 1},        // ExtTextOut
    {0x041B, 0, 1},        // Rectangle
    {0x041B, 2, 3},        //
    {0x0418, 0, 1},        // Ellipse
    {0x0418, 2, 3},        //
    {0x061C, 2, 3},        // RoundRect
    {0x061C, 4, 5},        //
    {0x0817, 4, 5},        // Arc
    {0x0817, 6, 7},        //
    {0x081A, 4, 5},        // Pie
    {0x081A, 6, 7},        //
    {0x0830, 4, 5},        // Chord
    {0x0830, 6, 7},        //
    {0x0F43, 9, 10, 7, 8}, // StretchDIB
    {0x0B41, 8, 9, 6, 7},  // DIBStretchBlt
    {0x0940, 6, 7, 4, 5},  // DIBBitBlt
};

// Starts empty. The first point becomes a box of zero size, and each later point widens it to take
// that point in.
class TExtent {
public:
    void Add(TPointF p) {
        box_ = box_ ? TBox{std::min(box_->Left, p.X), std::min(box_->Top, p.Y),
                           std::max(box_->Right, p.X), std::max(box_->Bottom, p.Y)}
                    : TBox{p.X, p.Y, p.X, p.Y};
    }
    const std::optional<TBox>& Box() const { return box_; }

private:
    std::optional<TBox> box_;
};

// Every entry of kPlaced whose function matches adds its point, so Rectangle and the other
// two-corner records add both corners. Words are signed and little-endian: the bytes 0x38, 0xFF
// read as -200. The placements list Y before X because these records keep the y word first.
void AddPlaced(TExtent& extent, std::uint16_t function, std::span<const std::uint8_t> params) {
    // Only the words a placement names are read: a record's bitmap can be megabytes long.
    const auto has = [&](int i) { return static_cast<std::size_t>(i) < params.size() / 2; };
    const auto word = [&](int i) {
        const auto at = static_cast<std::size_t>(i) * 2;
        return static_cast<double>(static_cast<std::int16_t>(params[at] | params[at + 1] << 8));
    };
    for (const TPlacedWords& placed : kPlaced) {
        if (placed.Function != function || !has(placed.Y) || !has(placed.X)) {
            continue;
        }
        const TPointF at{word(placed.X), word(placed.Y)};
        extent.Add(at);
        // When a placement's point fits but its size words do not, the point is still added.
        if (placed.Height >= 0 && has(placed.Height) && has(placed.Width)) {
            extent.Add({at.X + word(placed.Width), at.Y + word(placed.Height)});
        }
    }
}

void AddPoints(TExtent& extent, ByteReader& reader, std::uint64_t count) {
    for (const TPointF p : ReadPoints(reader, count, true)) {
        extent.Add(p);
    }
}

// Polygon and Polyline give a point count and then the points. PolyPolygon gives one count per
// polygon before all its points, and these are summed in 64 bits so that many counts cannot wrap.
void AddRecord(TExtent& extent, std::uint16_t function, std::span<const std::uint8_t> params) {
    ByteReader reader(params, messages::kInvalidMetafile);
    if (function == kPolygon || function == kPolyline) {
        AddPoints(extent, reader, reader.U16LE());
    } else if (function == kPolyPolygon) {
        std::uint64_t points = 0;
        for (std::uint16_t polygons = reader.U16LE(); polygons > 0; --polygons) {
            points += reader.U16LE();
        }
        AddPoints(extent, reader, points);
    } else if (function == kTextOut) {
        // TextOut's string is padded to an even length, so a 5-byte string skips 6 bytes. The y
        // word comes before the x word.
        reader.Skip((reader.U16LE() + 1u) & ~1u);
        const double y = I16(reader);
        extent.Add({static_cast<double>(I16(reader)), y});
    } else {
        AddPlaced(extent, function, params);
    }
}

} // namespace

// The walk stops at function 0, at a size smaller than the header, or at a record that runs past
// the data. The word count is doubled in 64 bits so a huge count cannot overflow.
std::optional<TBox> DrawnExtent(std::span<const std::uint8_t> records) {
    TExtent extent;
    std::size_t offset = 0;
    // Each size is checked to fit before offset moves, so offset never passes records.size() and
    // this subtraction cannot wrap.
    while (records.size() - offset >= kRecordHeaderSize) {
        ByteReader header(records.subspan(offset, kRecordHeaderSize), messages::kInvalidMetafile);
        const std::uint64_t size = std::uint64_t{header.U32LE()} * 2;
        const std::uint16_t function = header.U16LE();
        if (function == 0 || size < kRecordHeaderSize || size > records.size() - offset) {
            break;
        }
        try {
            AddRecord(extent, function,
                      records.subspan(offset + kRecordHeaderSize,
                                      static_cast<std::size_t>(size) - kRecordHeaderSize));
        } catch (const EInvalidGraphic&) {
            // Too short for its own fields: it places nothing.
        }
        // The size is at least the six header bytes, so every pass moves forward.
        offset += static_cast<std::size_t>(size);
    }
    return extent.Box();
}

} // namespace quarnel::metafile
