/*
 * Draws the program's bitmaps and shapes through a QPainter held by reference, so the painter must
 * outlive the canvas. ViewBitmap wraps a bitmap's pixel memory in a QImage for the formats Qt
 * reads as they are, together with whether the rows are stored bottom-up; such a view refers to
 * the bitmap's memory, which must outlive it. Other formats go through a 24-bit copy. DrawView
 * flips bottom-up rows through the painter's transform rather than copying them. Pen, brush, font
 * and background go to the painter at once, while the text colour and the font's angle stay in the
 * canvas until TextOut uses them.
 */
#include "ui/controls/window/QtCanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

using namespace quarnel;

namespace {

QColor ToQColor(TColor color) {
    return QColor(color.Red, color.Green, color.Blue);
}

QList<QRgb> ColorTable(const TBitmapImage& image, int entries) {
    // Entries past the bitmap's palette stay black, and palette entries past the count wanted are
    // ignored.
    QList<QRgb> table(entries, qRgb(0, 0, 0));
    const int count = std::min<int>(entries, static_cast<int>(image.Colors.size()));
    for (int i = 0; i < count; ++i) {
        const TRGBQuad& c = image.Colors[static_cast<std::size_t>(i)];
        table[i] = qRgb(c.Red, c.Green, c.Blue);
    }
    return table;
}

// The stored rows as they lie in memory: the first one is the top row or the bottom row.
QImage WrapRows(const TBitmapImage& image, QImage::Format format) {
    // Height may be negative for top-down rows, hence the absolute value; each row starts RowBytes
    // after the previous one.
    return QImage(image.Pixels.Data.get(), image.Width, image.AbsHeight(),
                  static_cast<qsizetype>(image.RowBytes), format);
}

Qt::PenStyle ToQtPenStyle(TPen::Style style) {
    switch (style) {
    case TPen::Style::Solid:
        return Qt::SolidLine;
    case TPen::Style::Dash:
        return Qt::DashLine;
    case TPen::Style::Dot:
        return Qt::DotLine;
    case TPen::Style::DashDot:
        return Qt::DashDotLine;
    case TPen::Style::DashDotDot:
        return Qt::DashDotDotLine;
    case TPen::Style::Null:
        return Qt::NoPen;
    }
    // Reached only by a value outside the enumerators.
    return Qt::SolidLine;
}

Qt::BrushStyle ToQtHatch(int hatch) {
    switch (hatch) {
    case 0:
        return Qt::HorPattern;
    case 1:
        return Qt::VerPattern;
    case 2:
        return Qt::FDiagPattern;
    case 3:
        return Qt::BDiagPattern;
    case 4:
        return Qt::CrossPattern;
    default:
        // Hatch numbers 0 to 4 map one to one; any other number gives the crossed diagonal.
        return Qt::DiagCrossPattern;
    }
}

QPolygonF ToPolygon(std::span<const TPointF> points) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const TPointF& p : points) {
        polygon.append(QPointF(p.X, p.Y));
    }
    return polygon;
}

} // namespace

TBitmapView ViewBitmap(const TBitmap& bitmap) {
    const TBitmapImage* image = bitmap.Image();
    if (image == nullptr || bitmap.Empty()) {
        return {};
    }
    // A positive height means the first row stored is the bottom one.
    const bool bottomUp = image->Height > 0;
    if (image->BitCount == 24) {
        return {WrapRows(*image, QImage::Format_BGR888), bottomUp};
    }
    if (image->BitCount == 32 && image->Compression == BI_RGB) {
        // A picture is opaque: its fourth byte, unused or alpha, is set to full in a copy (Qt
        // takes that byte of Format_RGB32 pixels as it stands).
        return {WrapRows(*image, QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB32),
                bottomUp};
    }
    if ((image->BitCount == 8 || image->BitCount == 1) && image->Compression == BI_RGB) {
        const bool mono = image->BitCount == 1;
        // No copy: Qt reads the bytes in place and maps them through the colour table.
        QImage wrapped = WrapRows(*image, mono ? QImage::Format_Mono : QImage::Format_Indexed8);
        wrapped.setColorTable(ColorTable(*image, mono ? 2 : 256));
        return {wrapped, bottomUp};
    }
    // Any other depth or compression is converted to 24 bits, and the wrapped image copied,
    // because the converted bitmap's memory goes when this function returns.
    TBitmap converted(bitmap);
    converted.SetPixelFormat(TPixelFormat::pf24bit);
    const TBitmapView view = ViewBitmap(converted);
    return {view.Image.copy(), view.BottomUp};
}

QImage BitmapToImage(const TBitmap& bitmap) {
    const TBitmapView view = ViewBitmap(bitmap);
    // Either way the result owns its pixels, top row first, and no longer depends on the bitmap.
    return view.BottomUp ? view.Image.mirrored() : view.Image.copy();
}

QtCanvas::QtCanvas(QPainter& painter) : painter_(painter), textColor_(Qt::black) {}

void QtCanvas::DrawView(const TRect& dest, const TBitmapView& view) {
    if (view.Image.isNull() || dest.Width() == 0 || dest.Height() == 0) {
        return;
    }
    // Maps the stored rows onto dest; a negative extent mirrors, as the bottom-up order does.
    const double scaleX = static_cast<double>(dest.Width()) / view.Image.width();
    const double scaleY = static_cast<double>(dest.Height()) / view.Image.height();
    painter_.save();
    // Nearest-pixel scaling, so enlarged pixels keep hard edges.
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // For a 200 × 100 image in a 100 × 50 dest the scales are 0.5 and 0.5; bottom-up rows start
    // from dest.Bottom with y scaled by -0.5, so the first row stored lands at the bottom.
    if (view.BottomUp) {
        painter_.translate(dest.Left, dest.Bottom);
        painter_.scale(scaleX, -scaleY);
    } else {
        painter_.translate(dest.Left, dest.Top);
        painter_.scale(scaleX, scaleY);
    }
    painter_.drawImage(QPointF(0, 0), view.Image);
    painter_.restore();
}

void QtCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
    DrawView(dest, ViewBitmap(bitmap));
}

void QtCanvas::StretchDrawAlpha(const TRect& dest, const TBitmap& bitmap) {
    const TBitmapImage* image = bitmap.Image();
    // Anything other than a non-empty 32-bit image is drawn opaque, as StretchDraw draws it.
    if (image == nullptr || image->BitCount != 32 || bitmap.Empty()) {
        StretchDraw(dest, bitmap);
        return;
    }
    // Blue, green, red, alpha bytes are one 0xAARRGGBB word on a little-endian machine.
    DrawView(dest, {WrapRows(*image, QImage::Format_ARGB32), image->Height > 0});
}

void QtCanvas::SetPen(const TPen& pen) {
    QPen qpen(ToQColor(pen.Color));
    // A fractional width is kept; a Null style draws no outline.
    qpen.setWidthF(pen.Width);
    qpen.setStyle(ToQtPenStyle(pen.PenStyle));
    painter_.setPen(qpen);
}

void QtCanvas::SetBrush(const TBrush& brush) {
    switch (brush.BrushStyle) {
    case TBrush::Style::Solid:
        painter_.setBrush(ToQColor(brush.Color));
        break;
    case TBrush::Style::Null:
        painter_.setBrush(Qt::NoBrush);
        break;
    case TBrush::Style::Hatched:
        painter_.setBrush(QBrush(ToQColor(brush.Color), ToQtHatch(brush.Hatch)));
        break;
    }
}

void QtCanvas::SetFont(const TFont& font) {
    QFont qfont(QString::fromStdString(font.Face));
    // Rounded to whole pixels, at least 1: a height of 11.6 gives 12 and 0.3 gives 1.
    qfont.setPixelSize(std::max(1, static_cast<int>(font.Height + 0.5)));
    // Cut to tens and kept within 100..900: 437 gives 430, 50 gives 100.
    qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.Weight / 10 * 10, 100, 900)));
    qfont.setItalic(font.Italic);
    qfont.setUnderline(font.Underline);
    qfont.setStrikeOut(font.StrikeOut);
    painter_.setFont(qfont);
    // Kept for TextOut, which rotates by it.
    fontAngle_ = font.AngleDegrees;
}

void QtCanvas::SetTextColor(TColor color) {
    textColor_ = ToQColor(color);
}

void QtCanvas::SetBackground(bool opaque, TColor color) {
    // The background shows in opaque mode behind text and in the gaps of hatched brushes and
    // broken lines.
    painter_.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setBackground(ToQColor(color));
}

void QtCanvas::Polyline(std::span<const TPointF> points) {
    painter_.drawPolyline(ToPolygon(points));
}

void QtCanvas::PolyPolygon(std::span<const std::vector<TPointF>> polygons, bool winding) {
    QPainterPath path;
    path.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const std::vector<TPointF>& polygon : polygons) {
        QPolygonF closed = ToPolygon(polygon);
        if (!closed.isEmpty()) {
            // Repeats the first point so each outline is drawn closed.
            closed.append(closed.first());
        }
        // All polygons share one path, so the fill rule decides their overlaps together: with
        // odd-even, a polygon inside another leaves a hole.
        path.addPolygon(closed);
    }
    // Filled with the current brush and outlined with the current pen.
    painter_.drawPath(path);
}

void QtCanvas::TextOut(TPointF origin, const std::string& text) {
    painter_.save();
    painter_.setPen(textColor_);
    painter_.translate(origin.X, origin.Y);
    // The y axis points down, so the negated angle turns the text counter-clockwise on screen.
    painter_.rotate(-fontAngle_);
    const QFontMetricsF metrics(painter_.font());
    // The baseline sits one ascent below origin, which makes origin the text's top-left corner
    // before rotation.
    painter_.drawText(QPointF(0, metrics.ascent()), QString::fromStdString(text));
    painter_.restore();
}
