// SPDX-License-Identifier: MIT
// The objects that an EMF+ stream defines and its drawing records name by number: brushes, pens,
// paths, regions, fonts, images and string formats. Coordinates stay in world units.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "pictures/ByteReader.h"
#include "pictures/metafile/Curves.h"
#include "pictures/metafile/Mapping.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace quarnel::metafile {

// 0xAARRGGBB, as EMF+ stores colours.
struct TArgb {
    TColor Color;
    std::uint8_t Alpha = 255;
};
TArgb ReadArgb(ByteReader& reader);

// A colour run along the x axis of its rectangle, repeated (or mirrored) beyond it.
struct TLinearGradient {
    TBox Rect;
    TXForm Transform; // brush space to world
    bool Mirrored = false;
    // Colours at positions from 0 to 1, in order.
    std::vector<std::pair<double, TArgb>> Stops;
    TArgb At(double position) const;
};

// Colours running from a centre point out to a boundary, each shrunken copy of the boundary
// one colour.
struct TPathGradient {
    TPointF Centre;
    TArgb CentreColor;
    std::vector<TPointF> Boundary;     // a polygon around the centre
    std::vector<TArgb> SurroundColors; // at the boundary's points, the last one repeated
    TXForm Transform;                  // brush space to world
    // The centre colour's share at positions from 0 (the boundary) to 1 (the centre), in
    // order; the position itself without them.
    std::vector<std::pair<double, double>> Blend;
    // The colour at position on the way from the boundary, where it is along of the way from
    // boundary point edge to the next, to the centre.
    TArgb At(std::size_t edge, double along, double position) const;
};

struct TPlusBrush {
    TBrush Brush;                   // solid, hatched or a texture
    std::optional<TArgb> HatchBack; // painted under a hatch's lines
    std::optional<TLinearGradient> Gradient;
    std::optional<TPathGradient> PathGradient;
};

struct TPlusPen {
    double Width = 0;       // in the pen's unit; 0: one pixel
    std::uint32_t Unit = 0; // UnitWorld and so on
    TPen::Cap EndCap = TPen::Cap::Flat;
    TPen::Join LineJoin = TPen::Join::Miter;
    double MiterLimit = 10;
    std::vector<double> Dashes; // in pen widths
    TPlusBrush Brush;
};

// World coordinates, not yet mapped.
struct TPlusPath {
    TPath Path;
};

// A tree of rectangles and paths joined by combine modes.
struct TRegionNode {
    enum class Kind { Combine, Path, Empty, Infinite };
    Kind What = Kind::Empty;
    std::uint32_t Mode = 0; // how the right side joins the left: CombineMode
    TPath Leaf;
    std::shared_ptr<const TRegionNode> Left, Right;
};
struct TPlusRegion {
    std::shared_ptr<const TRegionNode> Root;
};

struct TPlusFont {
    double EmSize = 12;
    std::uint32_t Unit = 3; // UnitPoint
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    std::string Face;
};

struct TPlusImage {
    std::shared_ptr<const TBitmap> Bitmap; // with straight alpha in a fourth byte when HasAlpha
    bool HasAlpha = false;
    std::vector<std::uint8_t> Metafile; // an embedded metafile's bytes instead
};

struct TStringFormat {
    std::uint32_t Alignment = 0; // near, centre, far
    std::uint32_t LineAlign = 0;
};

using TPlusObject = std::variant<std::monostate, TPlusBrush, TPlusPen, TPlusPath, TPlusRegion,
                                 TPlusFont, TPlusImage, TStringFormat>;

// The object of the given ObjectType from its data; nothing for the types not drawn with.
// Throws EInvalidGraphic when the data is too short for its fields.
TPlusObject ReadPlusObject(std::uint32_t type, std::span<const std::uint8_t> data);

TPlusBrush ReadPlusBrush(ByteReader& reader);
// A 32-bit float; 0 for one that is not finite.
double PlusFloat(ByteReader& reader);
// M11, M12, M21, M22, Dx, Dy.
TXForm ReadPlusMatrix(ByteReader& reader);
// Points of 32-bit floats, or of 16-bit integers when compressed.
std::vector<TPointF> ReadPlusPoints(ByteReader& reader, std::uint32_t count, bool compressed);
// A rectangle as x, y, width and height.
TBox ReadPlusRect(ByteReader& reader, bool compressed);

} // namespace quarnel::metafile
