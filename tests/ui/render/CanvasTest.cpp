// SPDX-License-Identifier: MIT
// Bitmaps of every stored format drawn through the Qt canvas.
#include "ui/render/QtCanvas.h"

#include "imaging/Stream.h"
#include "tests/support/BmpWriter.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

using namespace quarnel::ui;

namespace {

using quarnel::TBitmap;
using quarnel::TRGBQuad;
using namespace quarnel::test;

constexpr int kWidth = 3;
constexpr int kHeight = 2;

// Six colours that every format below can hold exactly; pixel (x, y) shows colour y * 3 + x.
constexpr std::array<QRgb, 6> kColors = {0xFF000000, 0xFFFF0000, 0xFF00FF00,
                                         0xFF0000FF, 0xFFFFFFFF, 0xFF808000};

struct FormatCase {
    const char* Name;
    int BitCount;
    bool TopDown;
};

std::vector<TRGBQuad> ColorTable(std::size_t entries) {
    std::vector<TRGBQuad> table;
    for (std::size_t i = 0; i < entries; ++i) {
        const QRgb c = kColors[i];
        table.push_back({static_cast<std::uint8_t>(qBlue(c)), static_cast<std::uint8_t>(qGreen(c)),
                         static_cast<std::uint8_t>(qRed(c)), 0});
    }
    return table;
}

int ColorIndex(int bitCount, int x, int y) {
    return bitCount == 1 ? (x + y) % 2 : y * kWidth + x;
}

TBitmap ReadBitmap(const BmpLayout& layout) {
    quarnel::TMemoryStream stream(WriteBmp(layout));
    TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    return bitmap;
}

// Two 32-bit pixels side by side, each with its fourth byte.
TBitmap TwoPixels(std::uint32_t left, std::uint32_t right) {
    BmpLayout layout;
    layout.Width = 2;
    layout.Height = 1;
    layout.BitCount = 32;
    layout.Pixels = PackPixels(2, 1, 32, [&](int x, int) { return x == 0 ? left : right; });
    return ReadBitmap(layout);
}

TBitmap MakeFormat(const FormatCase& c) {
    BmpLayout layout;
    layout.Width = kWidth;
    layout.Height = c.TopDown ? -kHeight : kHeight;
    layout.BitCount = static_cast<std::uint16_t>(c.BitCount);
    if (c.BitCount <= 8) {
        layout.Colors = ColorTable(c.BitCount == 1 ? 2 : kColors.size());
    }
    layout.Pixels =
        PackPixels(kWidth, layout.Height, c.BitCount, [&](int x, int y) -> std::uint32_t {
            const int index = ColorIndex(c.BitCount, x, y);
            return c.BitCount <= 8 ? static_cast<std::uint32_t>(index) : kColors[index] & 0xFFFFFF;
        });
    return ReadBitmap(layout);
}

QImage Draw(const TBitmap& bitmap, const QSize& size, bool alpha = false) {
    QImage target(size, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    QtCanvas canvas(painter);
    const quarnel::TRect dest{0, 0, size.width(), size.height()};
    if (alpha) {
        canvas.StretchDrawAlpha(dest, bitmap);
    } else {
        canvas.StretchDraw(dest, bitmap);
    }
    return target;
}

class CanvasFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CanvasFormats, DrawsEveryPixelUprightInItsColour) {
    const FormatCase& c = GetParam();
    const QImage drawn = Draw(MakeFormat(c), QSize(kWidth, kHeight));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            EXPECT_EQ(drawn.pixel(x, y), kColors[ColorIndex(c.BitCount, x, y)]);
        }
    }
}

TEST_P(CanvasFormats, ViewIsUprightOnceFlippedByItsOrder) {
    const FormatCase& c = GetParam();
    const TBitmap bitmap = MakeFormat(c);
    const QImage upright = BitmapToImage(bitmap).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(upright.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(upright.pixel(0, 0), kColors[0]);
    EXPECT_EQ(upright.pixel(kWidth - 1, kHeight - 1),
              kColors[ColorIndex(c.BitCount, kWidth - 1, kHeight - 1)]);
}

INSTANTIATE_TEST_SUITE_P(
    StoredFormats, CanvasFormats,
    ::testing::Values(FormatCase{"Mono", 1, false}, FormatCase{"Mono_TopDown", 1, true},
                      FormatCase{"Nibble", 4, false}, FormatCase{"Byte", 8, false},
                      FormatCase{"Byte_TopDown", 8, true}, FormatCase{"Rgb24", 24, false},
                      FormatCase{"Rgb24_TopDown", 24, true}, FormatCase{"Rgb32", 32, false},
                      FormatCase{"Rgb32_TopDown", 32, true}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST(QtCanvas, TwentyFourBitRowsAreDrawnFromTheBitmapsOwnMemory) {
    const TBitmap bitmap = MakeFormat({"Rgb24", 24, false});
    const TBitmapView view = ViewBitmap(bitmap);
    EXPECT_TRUE(view.BottomUp);
    EXPECT_EQ(view.Image.constBits(), bitmap.Image()->Pixels.Data.get());
    EXPECT_EQ(view.Image.bytesPerLine(), static_cast<qsizetype>(bitmap.Image()->RowBytes));
}

TEST(QtCanvas, ReducesByDroppingRowsAndColumnsWithoutMixingColours) {
    // A one-pixel checkerboard halved: every drawn pixel is one of the two colours.
    BmpLayout layout;
    layout.Width = 8;
    layout.Height = 8;
    layout.Pixels = PackPixels(8, 8, 24, [](int x, int y) -> std::uint32_t {
        return (x + y) % 2 == 0 ? 0xFF0000 : 0x0000FF;
    });
    const QImage drawn = Draw(ReadBitmap(layout), QSize(4, 4));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            const QRgb pixel = drawn.pixel(x, y);
            EXPECT_TRUE(pixel == 0xFFFF0000 || pixel == 0xFF0000FF) << std::hex << pixel;
        }
    }
}

TEST(QtCanvas, IndexesPastAShortColourTableDrawBlack) {
    BmpLayout layout;
    layout.Width = 2;
    layout.Height = 1;
    layout.BitCount = 8;
    layout.Colors = ColorTable(2);
    layout.Pixels = PackPixels(2, 1, 8, [](int x, int) { return x == 0 ? 1u : 200u; });
    const QImage drawn = Draw(ReadBitmap(layout), QSize(2, 1));
    EXPECT_EQ(drawn.pixel(0, 0), kColors[1]);
    EXPECT_EQ(drawn.pixel(1, 0), 0xFF000000);
}

// The views draw into a transparent picture that is then laid over the background.
TEST(QtCanvas, APicturesUnusedFourthByteNeverMakesItTransparent) {
    for (const std::uint32_t fourth : {0x00u, 0x7Fu, 0xFFu}) {
        BmpLayout layout;
        layout.Width = 4;
        layout.Height = 2;
        layout.BitCount = 32;
        layout.Pixels = PackPixels(4, 2, 32, [fourth](int x, int) {
            return fourth << 24 | (x < 2 ? 0xC02010u : 0x2040F0u);
        });
        const TBitmap bitmap = ReadBitmap(layout);
        for (const QSize size : {QSize(4, 2), QSize(8, 4), QSize(2, 1)}) {
            SCOPED_TRACE(testing::Message() << "fourth byte " << fourth << " drawn " << size.width()
                                            << "x" << size.height());
            QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            {
                QPainter painter(&drawn);
                QtCanvas canvas(painter);
                canvas.StretchDraw({0, 0, size.width(), size.height()}, bitmap);
            }
            EXPECT_EQ(drawn.pixel(0, 0), 0xFFC02010);
            EXPECT_EQ(drawn.pixel(size.width() - 1, size.height() - 1), 0xFF2040F0);
        }
    }
}

TEST(QtCanvas, StretchDrawAlphaBlendsByTheFourthByte) {
    const TBitmap bitmap = TwoPixels(0xFF00FF00u, 0x0000FF00u);
    const QImage drawn = Draw(bitmap, QSize(2, 1), true);
    EXPECT_EQ(drawn.pixel(0, 0), 0xFF00FF00) << "opaque pixel";
    EXPECT_EQ(drawn.pixel(1, 0), 0xFFFFFFFF) << "transparent pixel leaves the background";
}

TEST(QtCanvas, AnEmptyBitmapDrawsNothing) {
    const QImage drawn = Draw(TBitmap(), QSize(2, 2));
    EXPECT_EQ(drawn.pixel(1, 1), 0xFFFFFFFF);
}

} // namespace

namespace {

using quarnel::TPath;
using quarnel::TPointF;

// A white picture drawn on through a fresh canvas.
QImage Paint(QSize size, const std::function<void(QtCanvas&)>& draw,
             QImage::Format format = QImage::Format_RGB32) {
    QImage target(size, format);
    target.fill(format == QImage::Format_RGB32 ? QColor(Qt::white) : QColor(Qt::transparent));
    QPainter painter(&target);
    QtCanvas canvas(painter);
    draw(canvas);
    return target;
}

TPath Box(double left, double top, double right, double bottom) {
    TPath path;
    path.MoveTo({left, top});
    path.LineTo({right, top});
    path.LineTo({right, bottom});
    path.LineTo({left, bottom});
    path.CloseFigure();
    return path;
}

quarnel::TBrush SolidBrush(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    quarnel::TBrush brush;
    brush.Color = {red, green, blue};
    return brush;
}

quarnel::TPen NoPen() {
    quarnel::TPen pen;
    pen.Null = true;
    return pen;
}

// The smallest rectangle holding every pixel darker than light grey.
QRect Ink(const QImage& image) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 160) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

TEST(QtCanvasDrawing, ClipModesCombineRegions) {
    using quarnel::TClipMode;
    const struct {
        const char* What;
        std::vector<std::pair<TPath, TClipMode>> Clips;
        QPoint Inside, Outside;
    } cases[] = {
        {"intersect", {{Box(10, 10, 30, 30), TClipMode::Intersect}}, {20, 20}, {35, 20}},
        {"difference", {{Box(10, 10, 30, 30), TClipMode::Difference}}, {35, 20}, {20, 20}},
        {"replace after intersect",
         {{Box(0, 0, 5, 5), TClipMode::Intersect}, {Box(10, 10, 30, 30), TClipMode::Replace}},
         {20, 20},
         {2, 2}},
        {"union",
         {{Box(0, 0, 5, 5), TClipMode::Replace}, {Box(10, 10, 30, 30), TClipMode::Union}},
         {2, 2},
         {7, 7}},
        {"xor",
         {{Box(0, 0, 20, 20), TClipMode::Replace}, {Box(10, 10, 30, 30), TClipMode::Xor}},
         {25, 25},
         {15, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const QImage drawn = Paint(QSize(40, 40), [&](QtCanvas& canvas) {
            for (const auto& [path, mode] : c.Clips) {
                canvas.Clip(path, mode);
            }
            canvas.SetPen(NoPen());
            canvas.SetBrush(SolidBrush(255, 0, 0));
            canvas.DrawPath(Box(0, 0, 40, 40), true, false);
        });
        EXPECT_EQ(drawn.pixel(c.Inside), 0xFFFF0000);
        EXPECT_EQ(drawn.pixel(c.Outside), 0xFFFFFFFF);
    }
}

TEST(QtCanvasDrawing, RestoreBringsBackTheClipAndTheCanvasLeavesThePainterAsItWas) {
    QImage drawn(QSize(40, 40), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    {
        QtCanvas canvas(painter);
        canvas.Save();
        canvas.Clip(Box(0, 0, 10, 10), quarnel::TClipMode::Intersect);
        canvas.Restore();
        canvas.Clip(Box(0, 0, 20, 20), quarnel::TClipMode::Intersect);
        canvas.SetPen(NoPen());
        canvas.SetBrush(SolidBrush(0, 0, 255));
        canvas.DrawPath(Box(0, 0, 40, 40), true, false);
    }
    EXPECT_EQ(drawn.pixel(15, 15), 0xFF0000FF);
    EXPECT_EQ(drawn.pixel(25, 25), 0xFFFFFFFF);
    EXPECT_FALSE(painter.hasClipping());
}

// Text placed by its reference point: the alignment moves it by the font's own measures.
TEST(QtCanvasDrawing, TextIsPlacedByItsAlignment) {
    using H = quarnel::TTextAlign::Horizontal;
    using V = quarnel::TTextAlign::Vertical;
    quarnel::TFont font;
    font.Height = 30;
    auto ink = [&](quarnel::TTextAlign align, double angle = 0) {
        font.AngleDegrees = angle;
        return Ink(Paint(QSize(300, 300), [&](QtCanvas& canvas) {
            canvas.SetFont(font);
            canvas.SetBackground(false, {});
            canvas.TextOut({150, 150}, "HHHH", {}, align);
        }));
    };
    const QRect left = ink({H::Left, V::Baseline});
    const QRect centre = ink({H::Center, V::Baseline});
    const QRect right = ink({H::Right, V::Baseline});
    EXPECT_NEAR(left.left(), 150, 4);
    EXPECT_NEAR(centre.center().x(), 150, 3);
    EXPECT_NEAR(right.right(), 150, 4);
    // Capitals stand on the baseline, hang from the top and clear the bottom's descent.
    EXPECT_NEAR(left.bottom(), 149, 1);
    EXPECT_GT(ink({H::Left, V::Top}).top(), 150);
    EXPECT_LT(ink({H::Left, V::Bottom}).bottom(), 148);
    // A quarter turn: the baseline runs upwards from the reference, the letters left of it.
    const QRect turned = ink({H::Left, V::Baseline}, 90);
    EXPECT_NEAR(turned.right(), 149, 1);
    EXPECT_NEAR(turned.bottom(), 149, 4);
    EXPECT_GT(turned.height(), turned.width());
    const QRect turnedCentre = ink({H::Center, V::Baseline}, 90);
    EXPECT_NEAR(turnedCentre.center().y(), 150, 3);
}

TEST(QtCanvasDrawing, GivenAdvancesPlaceEachCharacter) {
    quarnel::TFont font;
    font.Height = 20;
    const std::vector<double> advances{60, 60, 60};
    const QImage drawn = Paint(QSize(300, 60), [&](QtCanvas& canvas) {
        canvas.SetFont(font);
        canvas.SetBackground(false, {});
        const double width = canvas.TextOut({10, 10}, "III", advances, {});
        EXPECT_EQ(width, 180);
    });
    // Three strokes 60 pixels apart.
    int strokes = 0;
    bool inStroke = false;
    for (int x = 0; x < drawn.width(); ++x) {
        const bool dark = qGray(drawn.pixel(x, 22)) < 128;
        strokes += dark && !inStroke ? 1 : 0;
        inStroke = dark;
    }
    EXPECT_EQ(strokes, 3);
    EXPECT_LT(Ink(drawn).left(), 20);
    EXPECT_GT(Ink(drawn).right(), 130);
}

// A font's average character width condenses or widens its letters, as a condensed face would.
TEST(QtCanvasDrawing, AFontsWidthStretchesItsLetters) {
    quarnel::TFont font;
    font.Height = 40;
    auto inkWidth = [&](double width) {
        font.Width = width;
        return Ink(Paint(QSize(600, 80),
                         [&](QtCanvas& canvas) {
                             canvas.SetFont(font);
                             canvas.SetBackground(false, {});
                             canvas.TextOut({10, 10}, "HOHOHO", {}, {});
                         }))
            .width();
    };
    const int natural = inkWidth(0);
    const int narrow = inkWidth(8);
    const int wide = inkWidth(16);
    EXPECT_LT(narrow, natural * 0.7);
    EXPECT_NEAR(narrow * 1.0 / wide, 0.5, 0.05);
    EXPECT_GT(inkWidth(40), natural * 1.5);
}

TEST(QtCanvasDrawing, WidePensEndAsTheyAreTold) {
    for (const auto cap :
         {quarnel::TPen::Cap::Round, quarnel::TPen::Cap::Square, quarnel::TPen::Cap::Flat}) {
        SCOPED_TRACE(static_cast<int>(cap));
        const QImage drawn = Paint(QSize(60, 40), [&](QtCanvas& canvas) {
            quarnel::TPen pen;
            pen.Width = 16;
            pen.EndCap = cap;
            canvas.SetPen(pen);
            TPath line;
            line.MoveTo({20, 20});
            line.LineTo({40, 20});
            canvas.DrawPath(line, false, true);
        });
        // Past the end: inked by square and round ends; in the corner only by a square one.
        EXPECT_EQ(qGray(drawn.pixel(44, 20)) < 128, cap != quarnel::TPen::Cap::Flat);
        EXPECT_EQ(qGray(drawn.pixel(46, 27)) < 128, cap == quarnel::TPen::Cap::Square);
    }
}

TEST(QtCanvasDrawing, DashesHaveTheirOwnLengths) {
    const QImage drawn = Paint(QSize(60, 10), [](QtCanvas& canvas) {
        quarnel::TPen pen;
        pen.Dashes = {18, 6};
        pen.EndCap = quarnel::TPen::Cap::Flat;
        canvas.SetPen(pen);
        TPath line;
        line.MoveTo({0, 5.5});
        line.LineTo({60, 5.5});
        canvas.DrawPath(line, false, true);
    });
    EXPECT_LT(qGray(drawn.pixel(10, 5)), 128);
    EXPECT_GT(qGray(drawn.pixel(21, 5)), 200); // the gap
    EXPECT_LT(qGray(drawn.pixel(30, 5)), 128);
}

// A shape flipped twice leaves what was there: white on a picture, nothing on a clear layer.
TEST(QtCanvasDrawing, XorTwiceLeavesTheBackgroundAndWhatWasDrawnBetween) {
    for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(format);
        const QImage drawn = Paint(
            QSize(40, 40),
            [](QtCanvas& canvas) {
                canvas.SetPen(NoPen());
                canvas.SetBrush(SolidBrush(200, 100, 0));
                canvas.SetMix(quarnel::TMix::Xor);
                canvas.DrawPath(Box(0, 0, 40, 40), true, false);
                canvas.SetMix(quarnel::TMix::Copy);
                canvas.SetBrush(SolidBrush(0, 0, 0));
                canvas.DrawPath(Box(10, 10, 30, 30), true, false);
                canvas.SetMix(quarnel::TMix::Xor);
                canvas.SetBrush(SolidBrush(200, 100, 0));
                canvas.DrawPath(Box(0, 0, 40, 40), true, false);
            },
            format);
        EXPECT_EQ(drawn.pixel(20, 20), 0xFFC86400);
        EXPECT_EQ(drawn.pixel(5, 5),
                  format == QImage::Format_RGB32 ? 0xFFFFFFFF : QRgb{0x00000000});
    }
}

TEST(QtCanvasDrawing, PatternBrushesTileTheirBitmap) {
    BmpLayout layout;
    layout.Width = 2;
    layout.Height = 2;
    layout.Pixels =
        PackPixels(2, 2, 24, [](int x, int y) { return (x + y) % 2 ? 0xFF0000u : 0x0000FFu; });
    auto pattern = std::make_shared<const TBitmap>(ReadBitmap(layout));
    const QImage drawn = Paint(QSize(8, 8), [&](QtCanvas& canvas) {
        quarnel::TBrush brush;
        brush.BrushStyle = quarnel::TBrush::Style::Pattern;
        brush.Pattern = pattern;
        canvas.SetPen(NoPen());
        canvas.SetBrush(brush);
        canvas.DrawPath(Box(0, 0, 8, 8), true, false);
    });
    EXPECT_NE(drawn.pixel(4, 4), drawn.pixel(5, 4));
    EXPECT_EQ(drawn.pixel(4, 4), drawn.pixel(6, 6));
}

TEST(QtCanvasDrawing, PlacedBitmapsMirrorWithTheirCorners) {
    const TBitmap bitmap = MakeFormat({"Rgb24", 24, false});
    const QImage drawn = Paint(QSize(kWidth, kHeight), [&](QtCanvas& canvas) {
        canvas.DrawBitmap({kWidth, 0}, {0, 0}, {kWidth, kHeight}, bitmap);
    });
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            EXPECT_EQ(drawn.pixel(kWidth - 1 - x, y), kColors[ColorIndex(24, x, y)]);
        }
    }
}

TEST(QtCanvasDrawing, PlacedBitmapsWithAlphaBlendByTheFourthByte) {
    const TBitmap bitmap = TwoPixels(0xFF0000FFu, 0x800000FFu);
    const QImage drawn = Paint(QSize(20, 10), [&](QtCanvas& canvas) {
        canvas.DrawBitmapAlpha({0, 0}, {20, 0}, {0, 10}, bitmap);
    });
    EXPECT_EQ(drawn.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_NEAR(qRed(drawn.pixel(15, 5)), 127, 2);
    EXPECT_EQ(qBlue(drawn.pixel(15, 5)), 255);
}

TEST(QtCanvasDrawing, TextAlphaMakesTextTranslucentUntilTheNextColour) {
    quarnel::TFont font;
    font.Height = 40;
    font.Weight = 900;
    auto darkest = [&](std::uint8_t alpha, bool recolour) {
        const QImage drawn = Paint(QSize(60, 60), [&](QtCanvas& canvas) {
            canvas.SetFont(font);
            canvas.SetBackground(false, {});
            canvas.SetTextColor({0, 0, 0});
            canvas.SetTextAlpha(alpha);
            if (recolour) {
                canvas.SetTextColor({0, 0, 0});
            }
            canvas.TextOut({10, 5}, "I", {}, {});
        });
        int gray = 255;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                gray = std::min(gray, qGray(drawn.pixel(x, y)));
            }
        }
        return gray;
    };
    EXPECT_EQ(darkest(255, false), 0);
    EXPECT_NEAR(darkest(128, false), 127, 3);
    EXPECT_EQ(darkest(128, true), 0);
}

// Writers count a string's closing NUL; GDI's fonts give it no ink and no width.
TEST(QtCanvasDrawing, NulCharactersDrawNothing) {
    quarnel::TFont font;
    font.Face = "Arial";
    font.Height = 30;
    const std::vector<double> advances{20, 20};
    const std::string withNul("I\0", 2);
    for (const bool placed : {false, true}) {
        SCOPED_TRACE(placed ? "placed" : "unplaced");
        const auto draw = [&](const std::string& text) {
            return Paint(QSize(80, 40), [&](QtCanvas& canvas) {
                canvas.SetFont(font);
                canvas.SetBackground(false, {});
                canvas.TextOut(
                    {5, 5}, text,
                    placed ? std::span<const double>(advances) : std::span<const double>(), {});
            });
        };
        EXPECT_EQ(draw(withNul), draw(placed ? std::string("I ") : std::string("I")));
    }
}

} // namespace
