// SPDX-License-Identifier: MIT
#include "pictures/metafile/GdiValues.h"

namespace quarnel::metafile {
namespace {

constexpr std::uint32_t PS_STYLE_MASK = 0x0F;
constexpr std::uint32_t PS_NULL = 5;
constexpr std::uint32_t PS_ENDCAP_MASK = 0x0F00;
constexpr std::uint32_t PS_ENDCAP_SQUARE = 0x0100;
constexpr std::uint32_t PS_ENDCAP_FLAT = 0x0200;
constexpr std::uint32_t PS_JOIN_MASK = 0xF000;
constexpr std::uint32_t PS_JOIN_BEVEL = 0x1000;
constexpr std::uint32_t PS_JOIN_MITER = 0x2000;
constexpr std::uint32_t PS_GEOMETRIC = 0x10000;
constexpr std::uint32_t BS_HATCHED = 2;
constexpr std::uint32_t TA_UPDATECP = 1;
constexpr std::uint32_t TA_RIGHT = 2;
constexpr std::uint32_t TA_CENTER = 6;
constexpr std::uint32_t TA_BOTTOM = 8;
constexpr std::uint32_t TA_BASELINE = 24;
constexpr std::uint32_t PATCOPY = 0x00F00021;
constexpr std::uint32_t BLACKNESS = 0x00000042;
constexpr std::uint32_t WHITENESS = 0x00FF0062;

} // namespace

TLogPen MakePen(std::uint32_t style, double width, TColor color) {
    TLogPen pen;
    pen.Color = color;
    pen.Width = width;
    const std::uint32_t dash = style & PS_STYLE_MASK;
    pen.Null = dash == PS_NULL;
    if (dash >= 1 && dash <= 4 && width <= 1) {
        pen.Dash = dash;
    }
    return pen;
}

TLogPen MakeExtendedPen(std::uint32_t style, double width, TColor color, bool nullBrush,
                        std::vector<double> userDashes) {
    TLogPen pen;
    pen.Color = color;
    pen.Geometric = (style & PS_GEOMETRIC) != 0;
    pen.Width = pen.Geometric ? width : 0;
    const std::uint32_t dash = style & PS_STYLE_MASK;
    pen.Null = dash == PS_NULL || nullBrush;
    if ((dash >= 1 && dash <= 4) || dash == PS_ALTERNATE ||
        (dash == PS_USERSTYLE && !userDashes.empty())) {
        pen.Dash = dash;
        pen.UserDashes = std::move(userDashes);
    }
    if (pen.Geometric) {
        const std::uint32_t cap = style & PS_ENDCAP_MASK;
        pen.EndCap = cap == PS_ENDCAP_SQUARE ? TPen::Cap::Square
                     : cap == PS_ENDCAP_FLAT ? TPen::Cap::Flat
                                             : TPen::Cap::Round;
        const std::uint32_t join = style & PS_JOIN_MASK;
        pen.LineJoin = join == PS_JOIN_BEVEL   ? TPen::Join::Bevel
                       : join == PS_JOIN_MITER ? TPen::Join::Miter
                                               : TPen::Join::Round;
    }
    return pen;
}

TBrush MakeBrush(std::uint32_t style, TColor color, std::uint32_t hatch) {
    TBrush brush;
    brush.Color = color;
    if (style == BS_NULL) {
        brush.BrushStyle = TBrush::Style::Null;
    } else if (style == BS_HATCHED) {
        brush.BrushStyle = TBrush::Style::Hatched;
        brush.Hatch = static_cast<int>(hatch & 0xFF);
    }
    return brush;
}

void ApplyTextAlign(TDrawingState& state, std::uint32_t align) {
    state.UpdateCurrentPosition = (align & TA_UPDATECP) != 0;
    TTextAlign& text = state.TextAlign;
    if ((align & TA_BASELINE) == TA_BASELINE) {
        text.Down = TTextAlign::Vertical::Baseline;
    } else if ((align & TA_BOTTOM) != 0) {
        text.Down = TTextAlign::Vertical::Bottom;
    } else {
        text.Down = TTextAlign::Vertical::Top;
    }
    if ((align & TA_CENTER) == TA_CENTER) {
        text.Across = TTextAlign::Horizontal::Center;
    } else if ((align & TA_RIGHT) != 0) {
        text.Across = TTextAlign::Horizontal::Right;
    } else {
        text.Across = TTextAlign::Horizontal::Left;
    }
}

std::optional<TBrush> PaintOf(std::uint32_t rop, const TBrush& current) {
    TBrush brush;
    switch (rop) {
    case PATCOPY:
        return current;
    case BLACKNESS:
        brush.Color = {0, 0, 0};
        return brush;
    case WHITENESS:
        return brush;
    default:
        return std::nullopt;
    }
}

std::optional<TClipMode> ClipModeOf(std::uint32_t mode) {
    switch (mode) {
    case 1:
        return TClipMode::Intersect;
    case 2:
        return TClipMode::Union;
    case 3:
        return TClipMode::Xor;
    case 4:
        return TClipMode::Difference;
    case RGN_COPY:
        return TClipMode::Replace;
    default:
        return std::nullopt;
    }
}

std::optional<TGdiObject> StockObject(std::uint32_t number) {
    auto grey = [](std::uint8_t level) { return TColor{level, level, level}; };
    switch (number) {
    case 0: // white, light grey, grey, dark grey, black brushes
        return MakeBrush(0, grey(255), 0);
    case 1:
        return MakeBrush(0, grey(192), 0);
    case 2:
        return MakeBrush(0, grey(128), 0);
    case 3:
        return MakeBrush(0, grey(64), 0);
    case 4:
        return MakeBrush(0, grey(0), 0);
    case 5:
        return MakeBrush(BS_NULL, grey(0), 0);
    case 6: // white, black, null pens
        return MakePen(0, 0, grey(255));
    case 7:
        return MakePen(0, 0, grey(0));
    case 8:
        return MakePen(PS_NULL, 0, grey(0));
    case 10: // the stock fonts, all drawn with the default face
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
        return TLogFont{TFont{"", 0}};
    case 18: // the DC brush and pen: white and black until set
        return MakeBrush(0, grey(255), 0);
    case 19:
        return MakePen(0, 0, grey(0));
    default:
        return std::nullopt;
    }
}

TPalette ReadLogPalette(ByteReader& reader) {
    reader.Skip(2);
    const std::uint16_t count = reader.U16LE();
    TPalette palette;
    for (std::uint16_t i = 0; i < count && reader.Remaining() >= 4; ++i) {
        const auto entry = reader.Bytes(4);
        palette.Colors.push_back({entry[0], entry[1], entry[2]});
    }
    return palette;
}

TMix BlitMix(std::uint32_t rop) {
    switch (rop) {
    case 0x008800C6:
        return TMix::And;
    case 0x00EE0086:
        return TMix::Or;
    case 0x00660046:
        return TMix::Xor;
    default:
        return TMix::Copy;
    }
}

} // namespace quarnel::metafile
