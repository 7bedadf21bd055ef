// SPDX-License-Identifier: MIT
#include "ui/render/QtCanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace quarnel::ui {

using namespace quarnel;

namespace {

QColor ToQColor(TColor color, std::uint8_t alpha = 255) {
    return QColor(color.Red, color.Green, color.Blue, alpha);
}

QList<QRgb> ColorTable(const TBitmapImage& image, int entries) {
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
    return QImage(image.Pixels.Data.get(), image.Width, image.AbsHeight(),
                  static_cast<qsizetype>(image.RowBytes), format);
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
        return Qt::DiagCrossPattern;
    }
}

// Far beyond any device, where coordinates would only make the painter slow or overflow.
constexpr double kFarAway = 1e6;
// Larger text draws nothing readable and takes long to make.
constexpr int kLargestFontPixels = 5000;
constexpr int kLargestStretch = 4000; // QFont's own limit

// The average width that fonts made for Windows state: lower-case letters and the space,
// weighted by how often English uses them. Newer faces average every glyph they hold, which
// makes a width written for a Windows face come out wrong.
double AverageCharWidth(const QFont& font) {
    static constexpr std::array<std::pair<char, int>, 27> kWeights{
        {{'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14},
         {'h', 42}, {'i', 63}, {'j', 3},  {'k', 6},  {'l', 35},  {'m', 20}, {'n', 56},
         {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49}, {'s', 56},  {'t', 71}, {'u', 31},
         {'v', 10}, {'w', 18}, {'x', 3},  {'y', 18}, {'z', 2},   {' ', 166}}};
    const QFontMetricsF metrics(font);
    double total = 0;
    for (const auto& [letter, weight] : kWeights) {
        total += metrics.horizontalAdvance(QChar(letter)) * weight;
    }
    return total / 1000;
}

QPointF ToQPoint(TPointF p) {
    return {std::clamp(p.X, -kFarAway, kFarAway), std::clamp(p.Y, -kFarAway, kFarAway)};
}

QPainterPath ToPainterPath(const TPath& path) {
    QPainterPath out;
    out.setFillRule(path.Winding ? Qt::WindingFill : Qt::OddEvenFill);
    const std::size_t count = std::min(path.Points.size(), path.Types.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t type = path.Types[i] & ~TPath::Close;
        const QPointF p = ToQPoint(path.Points[i]);
        if (type == TPath::Move || out.elementCount() == 0) {
            out.moveTo(p);
        } else if (type == TPath::Bezier && i + 2 < count) {
            out.cubicTo(p, ToQPoint(path.Points[i + 1]), ToQPoint(path.Points[i + 2]));
            i += 2;
        } else {
            out.lineTo(p);
        }
        if ((path.Types[i] & TPath::Close) != 0) {
            out.closeSubpath();
        }
    }
    return out;
}

// The pixels inside the path by its fill rule, figure by figure.
QRegion ToRegion(const TPath& path) {
    const QPainterPath painterPath = ToPainterPath(path);
    QRegion region;
    for (const QPolygonF& polygon : painterPath.toFillPolygons()) {
        const QRegion figure(polygon.toPolygon(), painterPath.fillRule());
        region = path.Winding ? region.united(figure) : region.xored(figure);
    }
    return region;
}

Qt::PenCapStyle ToQtCap(TPen::Cap cap) {
    switch (cap) {
    case TPen::Cap::Square:
        return Qt::SquareCap;
    case TPen::Cap::Flat:
        return Qt::FlatCap;
    case TPen::Cap::Round:
        break;
    }
    return Qt::RoundCap;
}

Qt::PenJoinStyle ToQtJoin(TPen::Join join) {
    switch (join) {
    case TPen::Join::Bevel:
        return Qt::BevelJoin;
    case TPen::Join::Miter:
        return Qt::MiterJoin;
    case TPen::Join::Round:
        break;
    }
    return Qt::RoundJoin;
}

// The characters of a text, each as the units that make it.
QStringList CodePoints(const QString& text) {
    QStringList points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        points.append(text.mid(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    return points;
}

} // namespace

TBitmapView ViewBitmap(const TBitmap& bitmap) {
    const TBitmapImage* image = bitmap.Image();
    if (image == nullptr || bitmap.Empty()) {
        return {};
    }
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
        QImage wrapped = WrapRows(*image, mono ? QImage::Format_Mono : QImage::Format_Indexed8);
        wrapped.setColorTable(ColorTable(*image, mono ? 2 : 256));
        return {wrapped, bottomUp};
    }
    TBitmap converted(bitmap);
    converted.SetPixelFormat(TPixelFormat::pf24bit);
    const TBitmapView view = ViewBitmap(converted);
    return {view.Image.copy(), view.BottomUp};
}

QImage BitmapToImage(const TBitmap& bitmap) {
    const TBitmapView view = ViewBitmap(bitmap);
    return view.BottomUp ? view.Image.mirrored() : view.Image.copy();
}

TBitmap RenderOnWhite(TGraphic& graphic) {
    QImage image(graphic.Width(), graphic.Height(), QImage::Format_RGB888);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        graphic.Draw(canvas, {0, 0, image.width(), image.height()});
    }
    TBitmap bitmap;
    bitmap.NewImage(image.width(), image.height(), TPixelFormat::pf24bit);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* rgb = image.constScanLine(y);
        std::uint8_t* bgr = bitmap.ScanLine(y);
        for (int x = 0; x < image.width(); ++x, rgb += 3, bgr += 3) {
            bgr[0] = rgb[2];
            bgr[1] = rgb[1];
            bgr[2] = rgb[0];
        }
    }
    return bitmap;
}

QtCanvas::QtCanvas(QPainter& painter) : painter_(painter), textColor_(Qt::black) {
    painter_.save();
    startClipped_ = painter_.hasClipping();
    startClip_ = painter_.clipRegion();
}

QtCanvas::~QtCanvas() {
    painter_.restore();
}

void QtCanvas::DrawView(const TRect& dest, const TBitmapView& view) {
    if (view.Image.isNull() || dest.Width() == 0 || dest.Height() == 0) {
        return;
    }
    // Maps the stored rows onto dest; a negative extent mirrors, as the bottom-up order does.
    const double scaleX = static_cast<double>(dest.Width()) / view.Image.width();
    const double scaleY = static_cast<double>(dest.Height()) / view.Image.height();
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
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
    if (image == nullptr || image->BitCount != 32 || bitmap.Empty()) {
        StretchDraw(dest, bitmap);
        return;
    }
    // Blue, green, red, alpha bytes are one 0xAARRGGBB word on a little-endian machine.
    DrawView(dest, {WrapRows(*image, QImage::Format_ARGB32), image->Height > 0});
}

void QtCanvas::DrawBitmap(TPointF topLeft, TPointF topRight, TPointF bottomLeft,
                          const TBitmap& bitmap) {
    PlaceView(topLeft, topRight, bottomLeft, ViewBitmap(bitmap));
}

void QtCanvas::DrawBitmapAlpha(TPointF topLeft, TPointF topRight, TPointF bottomLeft,
                               const TBitmap& bitmap) {
    const TBitmapImage* image = bitmap.Image();
    if (image == nullptr || image->BitCount != 32 || bitmap.Empty()) {
        DrawBitmap(topLeft, topRight, bottomLeft, bitmap);
        return;
    }
    PlaceView(topLeft, topRight, bottomLeft,
              {WrapRows(*image, QImage::Format_ARGB32), image->Height > 0});
}

void QtCanvas::PlaceView(TPointF topLeft, TPointF topRight, TPointF bottomLeft,
                         const TBitmapView& view) {
    if (view.Image.isNull()) {
        return;
    }
    const double width = view.Image.width();
    const double height = view.Image.height();
    const QPointF origin = ToQPoint(topLeft);
    const QPointF across = ToQPoint(topRight) - origin;
    const QPointF down = ToQPoint(bottomLeft) - origin;
    QTransform placement(across.x() / width, across.y() / width, down.x() / height,
                         down.y() / height, origin.x(), origin.y());
    if (view.BottomUp) {
        placement = QTransform(1, 0, 0, -1, 0, height) * placement;
    }
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.setTransform(placement, true);
    if (mix_ == TMix::And || mix_ == TMix::Or || mix_ == TMix::Xor) {
        painter_.setCompositionMode(mix_ == TMix::And  ? QPainter::RasterOp_SourceAndDestination
                                    : mix_ == TMix::Or ? QPainter::RasterOp_SourceOrDestination
                                                       : QPainter::RasterOp_SourceXorDestination);
    }
    painter_.drawImage(QPointF(0, 0), view.Image);
    painter_.restore();
}

void QtCanvas::SetPen(const TPen& pen) {
    if (pen.Null) {
        pen_ = QPen(Qt::NoPen);
        return;
    }
    pen_ = QPen(ToQColor(pen.Color, pen.Alpha));
    pen_.setWidthF(pen.Width);
    pen_.setCapStyle(ToQtCap(pen.EndCap));
    pen_.setJoinStyle(ToQtJoin(pen.LineJoin));
    pen_.setMiterLimit(pen.MiterLimit);
    if (!pen.Dashes.empty()) {
        // Qt counts dashes in pen widths and wants them in pairs.
        QList<qreal> pattern;
        for (const double length : pen.Dashes) {
            pattern.append(std::max(length, 0.01) / pen.Width);
        }
        if (pattern.size() % 2 != 0) {
            pattern.append(pattern);
        }
        pen_.setDashPattern(pattern);
    }
}

void QtCanvas::SetBrush(const TBrush& brush) {
    switch (brush.BrushStyle) {
    case TBrush::Style::Solid:
        brush_ = QBrush(ToQColor(brush.Color, brush.Alpha));
        break;
    case TBrush::Style::Null:
        brush_ = QBrush(Qt::NoBrush);
        break;
    case TBrush::Style::Hatched:
        brush_ = QBrush(ToQColor(brush.Color, brush.Alpha), ToQtHatch(brush.Hatch));
        break;
    case TBrush::Style::Pattern:
        brush_ = brush.Pattern ? QBrush(BitmapToImage(*brush.Pattern)) : QBrush(Qt::NoBrush);
        break;
    }
}

void QtCanvas::SetFont(const TFont& font) {
    QFont qfont(QString::fromStdString(font.Face));
    qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.Weight / 10 * 10, 100, 900)));
    qfont.setItalic(font.Italic);
    qfont.setUnderline(font.Underline);
    qfont.setStrikeOut(font.StrikeOut);
    double pixels = font.Height;
    if (font.CellHeight) {
        // The cell holds the em and the internal leading: the em is the part the face gives.
        constexpr int probe = 100;
        qfont.setPixelSize(probe);
        const QFontMetricsF metrics(qfont);
        pixels *= probe / std::max(1.0, metrics.ascent() + metrics.descent());
    }
    qfont.setPixelSize(std::clamp(static_cast<int>(std::lround(pixels)), 1, kLargestFontPixels));
    if (font.Width > 0) {
        // The face's own average width at this height, stretched to the one asked for.
        const double natural = AverageCharWidth(qfont);
        if (natural > 0) {
            qfont.setStretch(std::clamp(static_cast<int>(std::lround(100 * font.Width / natural)),
                                        1, kLargestStretch));
        }
    }
    font_ = qfont;
    fontAngle_ = std::isfinite(font.AngleDegrees) ? font.AngleDegrees : 0;
}

void QtCanvas::SetTextColor(TColor color) {
    textColor_ = ToQColor(color);
}

void QtCanvas::SetTextAlpha(std::uint8_t alpha) {
    textColor_.setAlpha(alpha);
}

void QtCanvas::SetBackground(bool opaque, TColor color) {
    opaque_ = opaque;
    background_ = ToQColor(color);
}

void QtCanvas::DrawPath(const TPath& path, bool fill, bool stroke) {
    if (mix_ == TMix::Nop) {
        return;
    }
    if (mix_ == TMix::Xor) {
        XorPath(ToPainterPath(path), fill, stroke);
        return;
    }
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setBackgroundMode(opaque_ ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setBackground(background_);
    QPainterPath shape = ToPainterPath(path);
    // A fill reaching millions of pixels past the device takes the rasteriser seconds: only the
    // part that can show, with a wide margin, is filled.
    const QRectF room = painter_.deviceTransform().inverted().mapRect(
        QRectF(0, 0, painter_.device()->width(), painter_.device()->height()));
    const QRectF bounds = shape.boundingRect();
    if (fill &&
        std::max(bounds.width(), bounds.height()) > 16 * std::max(room.width(), room.height())) {
        QPainterPath visible;
        visible.addRect(room.adjusted(-room.width(), -room.height(), room.width(), room.height()));
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(brush_);
        painter_.drawPath(shape.intersected(visible));
        fill = false;
    }
    painter_.setPen(stroke ? pen_ : QPen(Qt::NoPen));
    painter_.setBrush(fill ? brush_ : QBrush(Qt::NoBrush));
    painter_.drawPath(shape);
    painter_.restore();
}

void QtCanvas::XorPath(const QPainterPath& path, bool fill, bool stroke) {
    auto* image = dynamic_cast<QImage*>(painter_.device());
    if (image == nullptr || (image->format() != QImage::Format_ARGB32_Premultiplied &&
                             image->format() != QImage::Format_RGB32)) {
        painter_.save();
        painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter_.setPen(stroke ? pen_ : QPen(Qt::NoPen));
        painter_.setBrush(fill ? brush_ : QBrush(Qt::NoBrush));
        painter_.drawPath(path);
        painter_.restore();
        return;
    }
    if (fill && brush_.style() != Qt::NoBrush) {
        XorCoverage(*image, path, QPen(Qt::NoPen), QBrush(Qt::white), brush_.color().rgb());
    }
    if (stroke && pen_.style() != Qt::NoPen) {
        QPen cover = pen_;
        cover.setColor(Qt::white);
        XorCoverage(*image, path, cover, QBrush(Qt::NoBrush), pen_.color().rgb());
    }
}

void QtCanvas::XorCoverage(QImage& target, const QPainterPath& path, const QPen& pen,
                           const QBrush& brush, QRgb color) {
    const qreal margin = pen.style() == Qt::NoPen ? 1 : pen.widthF() + 1;
    const QRect area = painter_.deviceTransform()
                           .mapRect(path.boundingRect())
                           .adjusted(-margin, -margin, margin, margin)
                           .toAlignedRect()
                           .intersected(target.rect());
    if (area.isEmpty()) {
        return;
    }
    // Which pixels of the area the shape covers, whole pixels only as a raster operation has
    // them.
    QImage coverage(area.size(), QImage::Format_Grayscale8);
    coverage.fill(0);
    {
        QPainter cover(&coverage);
        cover.translate(-area.topLeft());
        cover.setTransform(painter_.deviceTransform(), true);
        if (painter_.hasClipping()) {
            cover.setClipRegion(painter_.clipRegion());
        }
        cover.setPen(pen);
        cover.setBrush(brush);
        cover.drawPath(path);
    }
    const auto width = static_cast<std::size_t>(target.width());
    flippedFromEmpty_.resize(width * static_cast<std::size_t>(target.height()));
    const QRgb bits = color & RGB_MASK;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* covered = coverage.constScanLine(y - area.top());
        auto* row = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (covered[x - area.left()] < 128) {
                continue;
            }
            const std::size_t at =
                static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
            if (qAlpha(row[x]) == 0) {
                row[x] = 0xFF000000 | bits;
                flippedFromEmpty_[at] = true;
                continue;
            }
            const QRgb flipped = (row[x] ^ bits) & RGB_MASK;
            row[x] = flippedFromEmpty_[at] && flipped == 0 ? 0 : 0xFF000000 | flipped;
        }
    }
}

double QtCanvas::TextOut(TPointF reference, const std::string& text,
                         std::span<const double> advances, TTextAlign align) {
    const QString string = QString::fromStdString(text);
    const QStringList characters = CodePoints(string);
    const bool placed =
        !advances.empty() && advances.size() == static_cast<std::size_t>(characters.size());
    // Writers often count a string's closing NUL; GDI's fonts give it neither ink nor width,
    // where some fonts here draw it as a box.
    const QChar nul(0);
    const QString inked = QString(string).remove(nul);
    const QFontMetricsF metrics(font_, painter_.device());
    double width = 0;
    if (placed) {
        for (const double advance : advances) {
            width += std::isfinite(advance) ? advance : 0;
        }
    } else {
        width = metrics.horizontalAdvance(inked);
    }
    const double x = align.Across == TTextAlign::Horizontal::Left     ? 0
                     : align.Across == TTextAlign::Horizontal::Center ? -width / 2
                                                                      : -width;
    const double baseline = align.Down == TTextAlign::Vertical::Top      ? metrics.ascent()
                            : align.Down == TTextAlign::Vertical::Bottom ? -metrics.descent()
                                                                         : 0;
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.translate(ToQPoint(reference));
    painter_.rotate(-fontAngle_);
    if (opaque_) {
        painter_.fillRect(QRectF(std::min(x, x + width), baseline - metrics.ascent(),
                                 std::abs(width), metrics.ascent() + metrics.descent()),
                          background_);
    }
    painter_.setFont(font_);
    painter_.setPen(textColor_);
    if (placed) {
        double at = x;
        for (qsizetype i = 0; i < characters.size(); ++i) {
            if (characters[i] != nul) {
                painter_.drawText(QPointF(at, baseline), characters[i]);
            }
            at += advances[static_cast<std::size_t>(i)];
        }
    } else {
        painter_.drawText(QPointF(x, baseline), inked);
    }
    painter_.restore();
    return width;
}

void QtCanvas::Clip(const TPath& path, TClipMode mode) {
    const QRegion shape = ToRegion(path);
    // Unclipped, the region is everything the painter can reach.
    const QRegion current = clip_.Clipped
                                ? clip_.Region
                                : QRegion(painter_.worldTransform()
                                              .inverted()
                                              .mapRect(QRect(0, 0, painter_.device()->width(),
                                                             painter_.device()->height()))
                                              .adjusted(-1, -1, 1, 1));
    switch (mode) {
    case TClipMode::Replace:
        clip_.Region = shape;
        break;
    case TClipMode::Intersect:
        clip_.Region = current.intersected(shape);
        break;
    case TClipMode::Union:
        clip_.Region = current.united(shape);
        break;
    case TClipMode::Xor:
        clip_.Region = current.xored(shape);
        break;
    case TClipMode::Difference:
        clip_.Region = current.subtracted(shape);
        break;
    }
    clip_.Clipped = true;
    ApplyClip();
}

void QtCanvas::ResetClip() {
    clip_ = {};
    ApplyClip();
}

void QtCanvas::Save() {
    saved_.push_back(clip_);
}

void QtCanvas::Restore() {
    if (!saved_.empty()) {
        clip_ = saved_.back();
        saved_.pop_back();
        ApplyClip();
    }
}

void QtCanvas::ApplyClip() {
    if (!clip_.Clipped) {
        if (startClipped_) {
            painter_.setClipRegion(startClip_);
        } else {
            painter_.setClipping(false);
        }
        return;
    }
    painter_.setClipRegion(startClipped_ ? startClip_.intersected(clip_.Region) : clip_.Region);
}

} // namespace quarnel::ui
