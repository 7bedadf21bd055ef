/*
 * Turns the raw numbers of pen, brush and text-align records, and stock object numbers, into the
 * drawing types the device context uses. StockObject builds its pens and brushes with the same
 * MakePen and MakeBrush that the record players call, and ApplyTextAlign writes straight into a
 * drawing state.
 */
#include "imaging/metafile/GdiValues.h"

namespace quarnel::metafile {
namespace {

constexpr std::uint32_t PS_STYLE_MASK = 0x0F;
constexpr std::uint32_t BS_HATCHED = 2;
constexpr std::uint32_t TA_UPDATECP = 1;
constexpr std::uint32_t TA_BOTTOM = 8;
constexpr std::uint32_t TA_BASELINE = 24;

} // namespace

TLogPen MakePen(std::uint32_t style, double width, TColor color) {
    TPen pen;
    pen.Color = color;
    pen.Width = width;
    // Only the low four bits choose the style, so flag bits above them do not change it; values
    // the switch does not name keep TPen's default style.
    switch (style & PS_STYLE_MASK) {
    case 1:
        pen.PenStyle = TPen::Style::Dash;
        break;
    case 2:
        pen.PenStyle = TPen::Style::Dot;
        break;
    case 3:
        pen.PenStyle = TPen::Style::DashDot;
        break;
    case 4:
        pen.PenStyle = TPen::Style::DashDotDot;
        break;
    case 5:
        pen.PenStyle = TPen::Style::Null;
        break;
    default: // solid, inside frame and the styles drawn solid here
        break;
    }
    // A zero width marks the pen cosmetic, so it stays one pixel wide whatever the mapping; the
    // stock pens are built this way.
    return {pen, width == 0};
}

TBrush MakeBrush(std::uint32_t style, TColor color, std::uint32_t hatch) {
    TBrush brush;
    brush.Color = color;
    // Styles other than null and hatched keep TBrush's default style, and only the low byte of the
    // hatch number is kept.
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
    // Baseline's bits include the bottom bit, so baseline is tested as a whole first: 24 gives
    // Baseline, 8 gives Bottom, and 16 alone, lacking the bottom bit, falls to Top.
    if ((align & TA_BASELINE) == TA_BASELINE) {
        state.TextAlign = TextVertical::Baseline;
    } else if ((align & TA_BOTTOM) != 0) {
        state.TextAlign = TextVertical::Bottom;
    } else {
        state.TextAlign = TextVertical::Top;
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
        return MakePen(5, 0, grey(0));
    case 10: // the stock fonts, all drawn with the default face
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
        return TFont{"", 0};
    // Numbers not listed, such as 9 and 15, have no stock object and give nothing.
    default:
        return std::nullopt;
    }
}

} // namespace quarnel::metafile
