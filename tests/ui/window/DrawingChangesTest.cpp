// SPDX-License-Identifier: MIT
// A graphic may change while it is drawn (a JPEG image decodes on its first drawing and signals
// the palette it set). No view may start drawing again from inside that drawing: each draws once
// more at its next paint and then shows the picture.
#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/Stream.h"
#include "imaging/jpeg/JPEGImage.h"
#include "tests/ui/window/WindowFixtures.h"
#include "ui/dialogs/PictureView.h"
#include "ui/dialogs/PreviewWindow.h"
#include "ui/window/ImageControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace quarnel::ui;

namespace quarnel {
namespace {

constexpr TColor kColour{40, 160, 220};

// Signals a change on its first drawing, before it draws, as a JPEG image does.
class ChangesWhenFirstDrawn final : public TGraphic {
    QUARNEL_GRAPHIC_CLASS

public:
    static inline int Draws = 0;
    static inline int DrawsWithinADraw = 0;

    ChangesWhenFirstDrawn() : picture_(test::MakeBitmap(6, 4, [](int, int) { return kColour; })) {}

    int Width() const override { return 6; }
    int Height() const override { return 4; }
    void LoadFromStream(TStream&) override {}
    void Assign(const TGraphic&) override {}

    void Draw(Canvas& canvas, const TRect& rect) override {
        ++Draws;
        DrawsWithinADraw += drawing_ ? 1 : 0;
        drawing_ = true;
        if (!drawn_) {
            drawn_ = true;
            Changed();
        }
        canvas.StretchDraw(rect, *picture_);
        drawing_ = false;
    }

private:
    std::unique_ptr<TBitmap> picture_;
    bool drawing_ = false;
    bool drawn_ = false;
};

QUARNEL_DEFINE_GRAPHIC_CLASS(ChangesWhenFirstDrawn, &TGraphic::Class);

// A view made to show the picture, and the view widget that shows it.
struct ViewCase {
    const char* Name;
    std::function<QWidget*(QWidget& host, std::unique_ptr<TGraphic> graphic)> Show;
};

const ViewCase kViews[] = {
    {"ImageControl",
     [](QWidget& host, std::unique_ptr<TGraphic> graphic) -> QWidget* {
         auto* image = new TImage(&host);
         image->setGeometry(0, 0, 200, 150);
         image->setCenter(true);
         image->setProportional(true);
         image->Picture().SetGraphic(std::move(graphic));
         return image;
     }},
    {"PictureView",
     [](QWidget& host, std::unique_ptr<TGraphic> graphic) -> QWidget* {
         auto* view = new TPictureView(&host);
         view->setGeometry(0, 0, 120, 80);
         view->Picture().SetGraphic(std::move(graphic));
         return view;
     }},
    {"PreviewWindow",
     [](QWidget& host, std::unique_ptr<TGraphic> graphic) -> QWidget* {
         TPicture picture;
         picture.SetGraphic(std::move(graphic));
         auto* preview = new TPreviewWindow(picture, {0, 0, 1024, 768}, &host);
         return preview->view();
     }},
};

class DrawingChanges : public ::testing::TestWithParam<ViewCase> {};

// The colour at the middle of the view, once painted.
QColor Middle(QWidget* view) {
    const QImage shot = view->grab().toImage();
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

TEST_P(DrawingChanges, AChangeWhileDrawingIsDrawnAtTheNextPaintNeverWithin) {
    ChangesWhenFirstDrawn::Draws = 0;
    ChangesWhenFirstDrawn::DrawsWithinADraw = 0;
    QWidget host;
    QWidget* view = GetParam().Show(host, std::make_unique<ChangesWhenFirstDrawn>());
    Middle(view);
    EXPECT_EQ(Middle(view), QColor(kColour.Red, kColour.Green, kColour.Blue));
    Middle(view);
    EXPECT_EQ(ChangesWhenFirstDrawn::DrawsWithinADraw, 0);
    EXPECT_EQ(ChangesWhenFirstDrawn::Draws, 2) << "drawn again once after its change, then kept";
}

// Every grayscale JPEG sets its palette when it is first decoded, on its first drawing here.
TEST_P(DrawingChanges, AGrayscaleJpegDecodedByItsFirstDrawingShowsItsGreys) {
    TBitmap grey;
    grey.NewImage(32, 16, TPixelFormat::pf24bit);
    for (int y = 0; y < grey.Height(); ++y) {
        std::fill_n(grey.ScanLine(y), 3 * grey.Width(), std::uint8_t{128});
    }
    TJPEGImage encoder;
    encoder.Settings().Grayscale = true;
    encoder.AssignBitmap(grey);
    TMemoryStream file;
    encoder.SaveJpegStream(file);
    file.Seek(0);
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromStream(file);

    QWidget host;
    QWidget* view = GetParam().Show(host, std::move(jpeg));
    Middle(view);
    const QColor shown = Middle(view);
    EXPECT_NEAR(shown.red(), 128, 3);
    EXPECT_EQ(shown.red(), shown.green());
    EXPECT_EQ(shown.red(), shown.blue());
}

INSTANTIATE_TEST_SUITE_P(EveryView, DrawingChanges, ::testing::ValuesIn(kViews),
                         [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace quarnel
