// Bitmaps of every stored format drawn through the Qt canvas.
#include "ui/controls/window/QtCanvas.h"

#include "imaging/Stream.h"
#include "tests/support/BmpWriter.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <array>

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
    BmpLayout layout;
    layout.Width = 2;
    layout.Height = 1;
    layout.BitCount = 32;
    layout.Pixels =
        PackPixels(2, 1, 32, [](int x, int) { return x == 0 ? 0xFF00FF00u : 0x0000FF00u; });
    const TBitmap bitmap = ReadBitmap(layout);
    const QImage drawn = Draw(bitmap, QSize(2, 1), true);
    EXPECT_EQ(drawn.pixel(0, 0), 0xFF00FF00) << "opaque pixel";
    EXPECT_EQ(drawn.pixel(1, 0), 0xFFFFFFFF) << "transparent pixel leaves the background";
}

TEST(QtCanvas, AnEmptyBitmapDrawsNothing) {
    const QImage drawn = Draw(TBitmap(), QSize(2, 2));
    EXPECT_EQ(drawn.pixel(1, 1), 0xFFFFFFFF);
}

} // namespace
