// SPDX-License-Identifier: MIT
// Every file of the picture table loaded the ways a user loads it: into the main window by the
// real DoLoad, into the open dialog's preview pane by selecting it, and into the "Preview" window
// from the pane. A file that displays puts the picture's own colours on screen; one that fails
// shows its failure box in the main window, and nothing in the pane; the window goes on working.
#include "imaging/jpeg/JPEGImage.h"
#include "tests/support/KeptCurrentFolder.h"
#include "tests/support/PictureCases.h"
#include "tests/ui/dialogs/DialogFixtures.h"
#include "ui/Picture.h"
#include "ui/dialogs/PictureDialogs.h"
#include "ui/dialogs/PicturePreviewPane.h"
#include "ui/dialogs/PictureView.h"
#include "ui/dialogs/PreviewWindow.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <optional>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

const char* const kGood = "good.bmp";

// What the view shows where it draws the picture into placed (the view's own coordinates): at a
// grid of points, the picture's pixel there or, for the rounding of the scaling, a neighbour.
// Transparent pixels show the view's background.
testing::AssertionResult ShowsPicture(QWidget* view, const QRect& placed,
                                      const KnownPicture& picture, bool transparent) {
    const QImage shot = view->grab().toImage();
    // What grab() lays under a widget that does not fill its own background.
    const QColor background = view->palette().color(QPalette::Window);
    const auto expected = [&](int u, int v) {
        const TRGBQuad& c =
            picture.At(std::clamp(u, 0, picture.Width - 1), std::clamp(v, 0, picture.Height - 1));
        return transparent && c.Reserved == 0 ? background.rgb() : qRgb(c.Red, c.Green, c.Blue);
    };
    const int across = std::min(placed.width(), 12);
    const int down = std::min(placed.height(), 12);
    for (int j = 0; j < down; ++j) {
        for (int i = 0; i < across; ++i) {
            const int sx = placed.x() + (2 * i + 1) * placed.width() / (2 * across);
            const int sy = placed.y() + (2 * j + 1) * placed.height() / (2 * down);
            const int u =
                static_cast<int>((sx - placed.x() + 0.5) * picture.Width / placed.width());
            const int v =
                static_cast<int>((sy - placed.y() + 0.5) * picture.Height / placed.height());
            const QRgb shown = shot.pixel(sx, sy) | 0xFF000000u;
            bool found = false;
            for (int dv = -1; dv <= 1 && !found; ++dv) {
                for (int du = -1; du <= 1 && !found; ++du) {
                    found = expected(u + du, v + dv) == shown;
                }
            }
            if (!found) {
                const QRgb want = expected(u, v);
                return testing::AssertionFailure()
                       << "(" << sx << ", " << sy << ") shows " << qRed(shown) << ","
                       << qGreen(shown) << "," << qBlue(shown) << "; the picture has " << qRed(want)
                       << "," << qGreen(want) << "," << qBlue(want) << " at (" << u << ", " << v
                       << ")";
            }
        }
    }
    return testing::AssertionSuccess();
}

// The picture a view shows: what the reader gave it, or the drawing a metafile makes.
KnownPicture Reference(const PictureCase& row, TGraphic* graphic) {
    std::optional<KnownPicture> held = PictureOf(*graphic);
    return held ? *held : row.Picture;
}

// The view, painted, shows the picture it holds, or nothing when it is placed in no room.
void ExpectShown(const PictureCase& row, QWidget* view, const QRect& placed, TGraphic* graphic,
                 const QImage& rendered) {
    ASSERT_NE(graphic, nullptr);
    if (placed.isEmpty()) {
        // 16000 x 16 reduced to fit has no row left.
        EXPECT_TRUE(rendered.isNull());
        return;
    }
    EXPECT_TRUE(ShowsPicture(view, placed, Reference(row, graphic), row.Transparent));
}

void ExpectShown(const PictureCase& row, TImage* image) {
    image->grab();
    ExpectShown(row, image, image->pictureRect(), image->Picture().Graphic(), image->rendered());
}

void ExpectShown(const PictureCase& row, TPictureView* view) {
    view->grab();
    ExpectShown(row, view, view->pictureRect(), view->Picture().Graphic(), view->rendered());
}

// The row's file and a good bitmap in the current folder.
class PictureCaseViews : public ::testing::TestWithParam<PictureCaseRow> {
protected:
    PictureCaseViews() {
        WriteFile(Path(folder, kGood), PatternBmp(12, 8));
        WriteFile(Path(folder, row.FileName.c_str()), row.Bytes);
        std::filesystem::current_path(folder.Path());
    }
    const PictureCase row = GetParam().Make();
    TempDir folder;
    FailureBoxes boxes;

private:
    KeptCurrentFolder currentFolder_;
};

class MainWindowViews : public PictureCaseViews {
protected:
    MainWindowViews() {
        form.emplace();
        form->show();
    }
    ~MainWindowViews() override { form.reset(); }

    // From the event loop, as the window's own events call it, so that a failure reaches the
    // default failure handler.
    void load(const std::string& name) {
        bool done = false;
        QTimer::singleShot(0, [&] {
            done = true;
            form->DoLoad(Path(folder, name.c_str()));
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
        QApplication::processEvents();
    }

    void expectGoodPicture() {
        ASSERT_EQ(form->Image->Picture().Width(), 12);
        ExpectShown(row, form->Image);
    }

    std::optional<TForm_Picture> form;
};

TEST_P(MainWindowViews, ShowsThePictureOrItsFailureAndGoesOnWorking) {
    TImage* image = form->Image;
    load(kGood);
    load(row.FileName);
    switch (row.Outcome) {
    case PictureOutcome::Shows:
        EXPECT_EQ(boxes.take(), QStringList());
        EXPECT_EQ(image->Picture().Width(), row.Picture.Width);
        ExpectShown(row, image);
        break;
    case PictureOutcome::ShowsNothing:
        EXPECT_EQ(boxes.take(), QStringList());
        image->grab();
        EXPECT_TRUE(image->rendered().isNull());
        break;
    case PictureOutcome::FailsLoading:
        EXPECT_EQ(boxes.take(), QStringList{QString::fromStdString(row.Failure)});
        expectGoodPicture();
        break;
    case PictureOutcome::FailsDecoding:
        EXPECT_EQ(boxes.take(), QStringList{QString::fromStdString(row.Failure)});
        EXPECT_EQ(&image->Picture().Graphic()->ClassType(), &TJPEGImage::Class);
        break;
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Painted again, the picture reports nothing more.
    image->grab();
    QApplication::processEvents();
    EXPECT_EQ(boxes.take(), QStringList());

    load(kGood);
    EXPECT_EQ(boxes.take(), QStringList());
    expectGoodPicture();
}

// The "Preview" window opened from the pane shows the pane's picture; Esc closes it.
void ExpectPreviewWindowShows(const PictureCase& row, TPicturePreviewPane* pane) {
    bool closed = false;
    WhenModal<TPreviewWindow>([&row, &closed](TPreviewWindow* preview) {
        TPictureView* view = preview->view();
        if (view->Picture().Width() == 0) {
            EXPECT_EQ(preview->size(), TPreviewWindow::kEmptySize);
        } else if (row.Outcome == PictureOutcome::Shows) {
            ExpectShown(row, view);
        }
        QTest::keyClick(preview, Qt::Key_Escape);
        closed = !preview->isVisible();
    });
    pane->previewButton()->click();
    EXPECT_TRUE(closed);
}

using DialogViews = PictureCaseViews;

TEST_P(DialogViews, ThePaneAndThePreviewWindowShowThePictureOrNothing) {
    TOpenPictureDialog dialog;
    dialog.Filter = QStringLiteral("Todos|*");
    dialog.FileName = Path(folder, kGood);
    WhenModal<TPictureFileDialog>([this](TPictureFileDialog* shown) {
        auto* pane = shown->findChild<TPicturePreviewPane*>();
        TPictureView* view = pane->view();
        SelectListed(shown, QString::fromStdString(row.FileName));
        // As loaded: a JPEG image that fails to decode is 0 x 0 from then on.
        const QString size =
            QStringLiteral(" (%1x%2)").arg(view->Picture().Width()).arg(view->Picture().Height());
        view->grab();
        switch (row.Outcome) {
        case PictureOutcome::Shows:
            EXPECT_EQ(pane->caption()->text(),
                      QStringLiteral(" (%1x%2)").arg(row.Picture.Width).arg(row.Picture.Height));
            EXPECT_EQ(view->shownText(), QString());
            ExpectShown(row, view);
            ExpectPreviewWindowShows(row, pane);
            break;
        case PictureOutcome::ShowsNothing:
            EXPECT_EQ(pane->caption()->text(), QStringLiteral(" (0x0)"));
            EXPECT_EQ(view->shownText(), QString());
            ExpectPreviewWindowShows(row, pane);
            break;
        case PictureOutcome::FailsLoading:
            EXPECT_EQ(pane->caption()->text(), QStringLiteral("Picture:"));
            EXPECT_FALSE(pane->previewButton()->isEnabled());
            EXPECT_EQ(view->shownText(), QStringLiteral("(None)"));
            break;
        case PictureOutcome::FailsDecoding:
            // The header read: its size shows, and the picture that cannot be drawn says so.
            EXPECT_EQ(pane->caption()->text(), size);
            EXPECT_EQ(view->shownText(), size != QStringLiteral(" (0x0)")
                                             ? QStringLiteral("Invalid image")
                                             : QString());
            ExpectPreviewWindowShows(row, pane);
            break;
        }
        // The pane goes on previewing.
        SelectListed(shown, QString::fromLatin1(kGood));
        EXPECT_EQ(pane->caption()->text(), QStringLiteral(" (12x8)"));
        shown->reject();
    });
    dialog.Execute();
    EXPECT_EQ(boxes.take(), QStringList()) << "the pane reports nothing";
}

std::string RowName(const testing::TestParamInfo<PictureCaseRow>& row) {
    return row.param.Name;
}

INSTANTIATE_TEST_SUITE_P(EveryPictureCase, MainWindowViews, ::testing::ValuesIn(PictureCaseRows()),
                         RowName);
INSTANTIATE_TEST_SUITE_P(EveryPictureCase, DialogViews, ::testing::ValuesIn(PictureCaseRows()),
                         RowName);

} // namespace
} // namespace quarnel::test
