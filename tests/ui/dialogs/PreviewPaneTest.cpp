// SPDX-License-Identifier: MIT
// The dialogs' preview pane, driven by selecting files in the real dialog, and the "Preview"
// window it opens.
#include "tests/ui/dialogs/DialogFixtures.h"
#include "ui/dialogs/PictureDialogs.h"
#include "ui/dialogs/PicturePreviewPane.h"
#include "ui/dialogs/PictureView.h"
#include "ui/dialogs/PreviewWindow.h"

#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

struct PaneState {
    QString caption;
    bool buttonEnabled;
    QString areaText;
    QSize picture;

    bool operator==(const PaneState&) const = default;
};

void PrintTo(const PaneState& state, std::ostream* out) {
    *out << '"' << state.caption.toStdString() << "\" button "
         << (state.buttonEnabled ? "enabled" : "disabled") << " area \""
         << state.areaText.toStdString() << "\" picture " << state.picture.width() << 'x'
         << state.picture.height();
}

// The picture's size as loaded, then the area's text once painted.
PaneState StateOf(const TPicturePreviewPane* pane) {
    PaneState state{pane->caption()->text(), pane->previewButton()->isEnabled(), QString(),
                    QSize(pane->view()->Picture().Width(), pane->view()->Picture().Height())};
    pane->view()->grab();
    state.areaText = pane->view()->shownText();
    return state;
}

const PaneState kNothing{QStringLiteral("Picture:"), false, QStringLiteral("(None)"), {0, 0}};

class PreviewPaneTest : public ::testing::Test {
protected:
    PreviewPaneTest() {
        WriteFile(Path(folder, "big.bmp"), PatternBmp(640, 480));
        WriteFile(Path(folder, "small.bmp"), PatternBmp(20, 10));
        WriteFile(Path(folder, "tall.bmp"), PatternBmp(10, 40));
        WriteFile(Path(folder, "broken.bmp"), {'B', 'M', 1, 2, 3});
        WriteFile(Path(folder, "empty.bmp"), {});
        WriteFile(Path(folder, "photo.jpg"), PatternJpeg(64, 48));
        WriteFile(Path(folder, "undecodable.jpg"), UndecodableJpeg());
        dialog.Filter = QStringLiteral("Todos|*.bmp;*.jpg");
        dialog.FileName = Path(folder, "none");
    }

    // Shows the dialog, runs the check on its pane, then cancels it.
    void inPane(const std::function<void(TPictureFileDialog*, TPicturePreviewPane*)>& check) {
        WhenModal<TPictureFileDialog>([&check](TPictureFileDialog* shown) {
            auto* pane = shown->findChild<TPicturePreviewPane*>();
            if (pane == nullptr) {
                ADD_FAILURE() << "no preview pane";
            } else {
                check(shown, pane);
            }
            shown->reject();
        });
        dialog.Execute();
    }

    TempDir folder;
    TOpenPictureDialog dialog;
};

TEST_F(PreviewPaneTest, SitsRightOfTheSystemControlsWithItsCaptionAreaAndButton) {
    inPane([](TPictureFileDialog* shown, TPicturePreviewPane* pane) {
        EXPECT_EQ(StateOf(pane), kNothing);
        const QRect geometry = pane->geometry();
        EXPECT_EQ(geometry.top(), 4);
        EXPECT_EQ(shown->height() - (geometry.bottom() + 1), 6);
        EXPECT_EQ(shown->width() - (geometry.right() + 1), 6);
        for (QWidget* control : shown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control != pane && control->isVisible() && !control->inherits("QSizeGrip")) {
                EXPECT_LT(control->geometry().right(), geometry.left())
                    << control->metaObject()->className() << " "
                    << control->objectName().toStdString();
            }
        }
        EXPECT_EQ(pane->caption()->geometry().top(), 0);
        EXPECT_EQ(pane->caption()->height(), 23);
        const QRect area = pane->previewArea()->geometry();
        EXPECT_EQ(area, QRect(0, 23, geometry.width(), geometry.height() - 23));
        QToolButton* button = pane->previewButton();
        EXPECT_EQ(button->size(), QSize(23, 22));
        EXPECT_EQ(button->y(), 0);
        EXPECT_EQ(area.right() - button->geometry().right(), 2);
        EXPECT_EQ(button->toolTip(), QStringLiteral("Preview"));
        EXPECT_EQ(button->iconSize(), QSize(16, 16));
        EXPECT_FALSE(button->icon().isNull());
    });
}

TEST_F(PreviewPaneTest, EachSelectedFileIsLoadedOrSilentlyShownAsNothing) {
    const struct {
        const char* name;
        PaneState state;
    } selections[] = {
        {"big.bmp", {QStringLiteral(" (640x480)"), true, QString(), {640, 480}}},
        {"broken.bmp", kNothing},
        {"photo.jpg", {QStringLiteral(" (64x48)"), true, QString(), {64, 48}}},
        // Read as an empty Bitmap.
        {"empty.bmp", {QStringLiteral(" (0x0)"), true, QString(), {0, 0}}},
        {"small.bmp", {QStringLiteral(" (20x10)"), true, QString(), {20, 10}}},
        // Its header reads, its pixels do not.
        {"undecodable.jpg",
         {QStringLiteral(" (16x16)"), true, QStringLiteral("Invalid image"), {16, 16}}},
    };
    inPane([&selections](TPictureFileDialog* shown, TPicturePreviewPane* pane) {
        for (const auto& selection : selections) {
            SCOPED_TRACE(selection.name);
            SelectListed(shown, QString::fromUtf8(selection.name));
            EXPECT_EQ(StateOf(pane), selection.state);
        }
    });
}

TEST_F(PreviewPaneTest, PicturesAreScaledToFitBothWaysEnlargedTooAndCentred) {
    const struct {
        const char* name;
        QSize picture;
    } selections[] = {{"small.bmp", {20, 10}}, {"tall.bmp", {10, 40}}, {"big.bmp", {640, 480}}};
    inPane([&selections](TPictureFileDialog* shown, TPicturePreviewPane* pane) {
        for (const auto& selection : selections) {
            SCOPED_TRACE(selection.name);
            SelectListed(shown, QString::fromUtf8(selection.name));
            pane->view()->grab();
            const QRect area = pane->view()->contentsRect();
            const QRect placed = pane->view()->pictureRect();
            // Touches one pair of sides, centred between the other pair.
            EXPECT_TRUE(placed.width() == area.width() || placed.height() == area.height());
            EXPECT_LE(std::abs(placed.center().x() - area.center().x()), 1);
            EXPECT_LE(std::abs(placed.center().y() - area.center().y()), 1);
            const double ratio = double(selection.picture.width()) / selection.picture.height();
            EXPECT_NEAR(double(placed.width()) / placed.height(), ratio, 0.05 * ratio);
            EXPECT_EQ(pane->view()->rendered().size(), placed.size());
        }
    });
}

TEST_F(PreviewPaneTest, SelectingTheSameFileAgainDoesNotLoadItAgain) {
    inPane([this](TPictureFileDialog* shown, TPicturePreviewPane* pane) {
        SelectListed(shown, QStringLiteral("small.bmp"));
        // Changed on disk behind the pane's back: the pane still shows what it loaded.
        WriteFile(Path(folder, "small.bmp"), PatternBmp(30, 30));
        pane->showFile(Path(folder, "small.bmp"));
        EXPECT_EQ(pane->caption()->text(), QStringLiteral(" (20x10)"));
        pane->showFile(Path(folder, "missing.bmp"));
        EXPECT_EQ(StateOf(pane), kNothing);
    });
}

TEST_F(PreviewPaneTest, EveryShowingStartsWithNothingPreviewed) {
    inPane([](TPictureFileDialog* shown, TPicturePreviewPane* pane) {
        SelectListed(shown, QStringLiteral("big.bmp"));
        EXPECT_TRUE(pane->previewButton()->isEnabled());
    });
    inPane(
        [](TPictureFileDialog*, TPicturePreviewPane* pane) { EXPECT_EQ(StateOf(pane), kNothing); });
}

TEST(PreviewWindowSizeTest, NaturalSizePlusBordersUpToThreeQuartersOfTheMonitor) {
    const QSize monitor(1280, 1025);
    EXPECT_EQ(PreviewClientSize({64, 48}, monitor), QSize(78, 62));
    EXPECT_EQ(PreviewClientSize({946, 754}, monitor), QSize(960, 768));
    EXPECT_EQ(PreviewClientSize({947, 755}, monitor), QSize(960, 768));
    EXPECT_EQ(PreviewClientSize({5000, 10}, monitor), QSize(960, 24));
    EXPECT_EQ(PreviewClientSize({0, 0}, monitor), QSize(320, 240));
}

TEST_F(PreviewPaneTest, ThePreviewButtonOpensACopyInTheToolWindowThatEscCloses) {
    for (const char* name : {"photo.jpg", "big.bmp"}) {
        SCOPED_TRACE(name);
        inPane([name](TPictureFileDialog* shown, TPicturePreviewPane* pane) {
            SelectListed(shown, QString::fromUtf8(name));
            bool closed = false;
            WhenModal<TPreviewWindow>([pane, &closed](TPreviewWindow* preview) {
                EXPECT_EQ(preview->windowTitle(), QStringLiteral("Preview"));
                EXPECT_TRUE(preview->windowFlags().testFlag(Qt::Tool));
                const QSize natural(pane->view()->Picture().Width(),
                                    pane->view()->Picture().Height());
                EXPECT_EQ(
                    QSize(preview->view()->Picture().Width(), preview->view()->Picture().Height()),
                    natural);
                EXPECT_NE(&preview->view()->Picture(), &pane->view()->Picture());
                const QRect monitor = preview->screen()->geometry();
                EXPECT_EQ(preview->size(), PreviewClientSize(natural, monitor.size()));
                EXPECT_EQ(preview->pos(),
                          QPoint(monitor.x() + (monitor.width() - preview->width()) / 2,
                                 monitor.y() + (monitor.height() - preview->height()) / 2));
                preview->view()->grab();
                if (preview->size() == natural + QSize(14, 14)) {
                    EXPECT_EQ(preview->view()->pictureRect().size(), natural);
                }
                QTest::keyClick(preview, Qt::Key_Escape);
                closed = !preview->isVisible();
            });
            pane->previewButton()->click();
            EXPECT_TRUE(closed);
            EXPECT_TRUE(shown->isVisible());
        });
    }
}

TEST_F(PreviewPaneTest, ADoubleClickOnThePictureOpensThePreviewToo) {
    inPane([](TPictureFileDialog* shown, TPicturePreviewPane* pane) {
        // Nothing to preview yet: no window.
        QTest::mouseDClick(pane->view(), Qt::LeftButton);
        EXPECT_EQ(QApplication::activeModalWidget(), shown);
        SelectListed(shown, QStringLiteral("small.bmp"));
        bool opened = false;
        WhenModal<TPreviewWindow>([&opened](TPreviewWindow* preview) {
            opened = true;
            preview->close();
        });
        QTest::mouseDClick(pane->view(), Qt::LeftButton);
        EXPECT_TRUE(opened);
    });
}

TEST(PreviewWindowTest, AnEmptyPictureKeepsTheDefaultSize) {
    const quarnel::TPicture nothing;
    TPreviewWindow preview(nothing, {0, 0, 1024, 768});
    EXPECT_EQ(preview.size(), QSize(320, 240));
    EXPECT_EQ(preview.pos(), QPoint(352, 264));
}

} // namespace
} // namespace quarnel::test
