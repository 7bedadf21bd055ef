// SPDX-License-Identifier: MIT
// Metafiles written by other programs, drawn through the picture loader onto the window's canvas
// and compared with reference renders of the same pictures. Fonts differ between renderers, so
// both pictures are blurred before they are compared.
#include "pictures/picture/Picture.h"
#include "tests/pictures/metafile/MetafileTestTools.h"
#include "tests/support/RenderComparison.h"
#include "ui/render/QtCanvas.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace quarnel::ui;

namespace {

using quarnel::TPicture;
using quarnel::test::CompareRenders;
using quarnel::test::RenderDifference;

struct ReferenceCase {
    const char* File;
    const char* Reference;
    // Upper bounds: the mean difference of the blurred pictures (0 to 255 per channel), and the
    // share of pixels whose blurred colours differ by more than kFarApart in some channel.
    double MeanBound;
    double FarShareBound;
};

std::string DataPath(const char* name) {
    return std::string(QUARNEL_METAFILE_DATA) + "/" + name;
}

QImage Render(const std::string& file, QSize size) {
    TPicture picture;
    picture.LoadFromFile(file);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtCanvas canvas(painter);
    picture.Graphic()->Draw(canvas, {0, 0, size.width(), size.height()});
    return image;
}

class MetafileReferences : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(MetafileReferences, DrawLikeTheReferenceRender) {
    const ReferenceCase& c = GetParam();
    QImage reference(QString::fromStdString(DataPath(c.Reference)));
    ASSERT_FALSE(reference.isNull()) << c.Reference;
    reference = reference.convertToFormat(QImage::Format_RGB32);
    const QImage drawn = Render(DataPath(c.File), reference.size());
    const RenderDifference difference = CompareRenders(drawn, reference);
    RecordProperty("mean", std::to_string(difference.Mean));
    RecordProperty("far_share", std::to_string(difference.FarShare));
    std::cout << c.File << ": mean difference " << difference.Mean << ", far pixels "
              << difference.FarShare * 100 << " %\n";
    if (difference.Mean > c.MeanBound || difference.FarShare > c.FarShareBound) {
        // Kept for a look: what we drew, beside the reference.
        QDir().mkpath(QUARNEL_RENDER_FOLDER);
        drawn.save(QString(QUARNEL_RENDER_FOLDER) + "/" + c.File + ".png");
    }
    EXPECT_LE(difference.Mean, c.MeanBound);
    EXPECT_LE(difference.FarShare, c.FarShareBound);
}

INSTANTIATE_TEST_SUITE_P(
    OtherPrograms, MetafileReferences,
    ::testing::Values(
        ReferenceCase{"libreoffice-shapes.emf", "libreoffice-shapes.reference.png", 5.5, 0.03},
        ReferenceCase{"libreoffice-shapes.wmf", "libreoffice-shapes.reference.png", 5.5, 0.03},
        ReferenceCase{"libreoffice-text.emf", "libreoffice-text.reference.png", 1.5, 0.003},
        ReferenceCase{"libreoffice-bitmap.emf", "libreoffice-bitmap.reference.png", 3, 0.015},
        ReferenceCase{"gnuplot-plot.emf", "gnuplot-plot.reference.png", 3.5, 0.01},
        ReferenceCase{"pstoedit-mixed.emf", "pstoedit-mixed.reference.png", 2.5, 0.005},
        ReferenceCase{"emfplus-shapes.emf", "emfplus-shapes.reference.png", 3.5, 0.025}),
    [](const auto& row) {
        std::string name = row.param.File;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

// libemf's check file fills a polygon whose corners lie a hundred million pixels away; the
// part that shows still fills, on the right side of an edge that crosses the picture.
TEST(MetafileRenderTest, HugePolygonsFillWhatShows) {
    using namespace quarnel::test;
    constexpr std::uint32_t kPolygon = 3;
    constexpr std::int32_t kAway = 100'000'000;
    EmfLayout layout;
    layout.Records = {Record(kPolygon, RecordParams()
                                           .Zeros(16)
                                           .U32(3)
                                           .I32(-kAway)
                                           .I32(-kAway)
                                           .I32(kAway)
                                           .I32(kAway)
                                           .I32(-kAway)
                                           .I32(kAway))};
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        LoadMetafile(WriteEmf(layout))->Draw(canvas, {0, 0, 96, 96});
    }
    // The default brush is white, the edge the diagonal from top left to bottom right.
    EXPECT_EQ(image.pixel(10, 80), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(80, 10), qRgb(0, 0, 0));
}

} // namespace
