// SPDX-License-Identifier: MIT
// The About box and start-up splash.
#include "ui/Propos.h"

#include "tests/ui/window/WindowFixtures.h"
#include "ui/window/FormScaling.h"
#include "ui/window/WindowManagerHints.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace quarnel::ui;

namespace {

bool HasCloseButton(const QWidget& box) {
    const QWindow* window = box.windowHandle();
    const Qt::WindowFlags flags = window != nullptr ? window->flags() : box.windowFlags();
    return flags.testFlag(Qt::WindowCloseButtonHint) &&
           box.windowFlags().testFlag(Qt::WindowCloseButtonHint);
}

// The tests tick by hand: the box's own timer would tick in whatever event loop runs, at a time
// that depends on the machine's load.
class AboutBox : public ::testing::Test {
protected:
    AboutBox() { box->Timer1->stop(); }

    std::unique_ptr<TForm_Propos> box = std::make_unique<TForm_Propos>();
};

TEST_F(AboutBox, WindowSettings) {
    EXPECT_EQ(Form_Propos, box.get());
    EXPECT_EQ(box->objectName(), QStringLiteral("Form_Propos"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Acerca de Quarnel"));
    const QSize client(304, 136);
    EXPECT_EQ(box->size(), client);
    EXPECT_EQ(box->minimumSize(), client) << "fixed size";
    EXPECT_EQ(box->maximumSize(), client) << "fixed size";
    const Qt::WindowFlags flags = box->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
}

struct LabelRow {
    const char* Name;
    const char* Text;
    QRect Rect; // width and height only for labels that do not size themselves
    bool AutoSize;
    const char* Family;
    int PixelHeight;
    bool Bold;
    bool Italic;
    bool Navy;
};

TEST_F(AboutBox, LabelsInCreationOrderOpaqueAndInTheirFonts) {
    const LabelRow rows[] = {
        {"Name_App", "Quarnel", {96, 32, 185, 52}, true, "Arial Black", 37, true, false, true},
        {"Label4",
         "Conversor de Imagens",
         {96, 80, 193, 25},
         false,
         "MS Sans Serif",
         16,
         true,
         false,
         false},
        {"Label_Beta", "beta", {248, 32, 34, 16}, true, "MS Sans Serif", 13, false, true, true},
        {"Label1",
         "Baseado em Saltera",
         {160, 104, 125, 13},
         true,
         "MS Sans Serif",
         11,
         false,
         true,
         false},
    };
    const QList<QLabel*> labels = box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), static_cast<qsizetype>(std::size(rows)));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const LabelRow& row = rows[i];
        SCOPED_TRACE(row.Name);
        const QLabel* label = labels[static_cast<qsizetype>(i)];
        EXPECT_EQ(label->objectName(), QLatin1String(row.Name)) << "creation order";
        EXPECT_EQ(label->text(), QString::fromUtf8(row.Text));
        EXPECT_TRUE(label->autoFillBackground()) << "opaque";
        EXPECT_EQ(label->pos(), row.Rect.topLeft());
        EXPECT_EQ(label->size(), row.AutoSize ? label->sizeHint() : row.Rect.size());
        EXPECT_EQ(label->font().family(), QLatin1String(row.Family));
        EXPECT_EQ(label->font().pixelSize(), row.PixelHeight);
        EXPECT_EQ(label->font().bold(), row.Bold);
        EXPECT_EQ(label->font().italic(), row.Italic);
        EXPECT_EQ(label->palette().color(QPalette::WindowText) == QColor(0, 0, 128), row.Navy);
    }
    // Later labels are painted over earlier ones: siblings stack in creation order.
    const QObjectList children = box->children();
    EXPECT_LT(children.indexOf(box->Image1), children.indexOf(box->Name_App));
    EXPECT_LT(children.indexOf(box->Name_App), children.indexOf(box->Label_Beta));
}

// Wherever the forms ask for their families, a wide one answers while this lives: as on a system
// without the metric-compatible families, where Debian falls back to DejaVu Sans.
class WideFallbackFont {
public:
    static inline const QString kFamily = QStringLiteral("DejaVu Sans");

    WideFallbackFont() {
        UseFormFontSubstitutes();
        for (const QString& family : kFormFamilies) {
            kept_ << QFont::substitutes(family);
            QFont::removeSubstitutions(family);
            QFont::insertSubstitution(family, kFamily);
        }
    }
    ~WideFallbackFont() {
        for (qsizetype i = 0; i < kFormFamilies.size(); ++i) {
            QFont::removeSubstitutions(kFormFamilies[i]);
            QFont::insertSubstitutions(kFormFamilies[i], kept_[i]);
        }
    }
    WideFallbackFont(const WideFallbackFont&) = delete;
    WideFallbackFont& operator=(const WideFallbackFont&) = delete;

private:
    const QStringList kFormFamilies = {QStringLiteral("MS Sans Serif"),
                                       QStringLiteral("Arial Black")};
    QList<QStringList> kept_;
};

TEST(AboutBoxTexts, EveryLabelShowsItsWholeTextInsideTheBox) {
    ASSERT_TRUE(QFontDatabase::hasFamily(WideFallbackFont::kFamily))
        << "installed by scripts/setup.sh";
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "a wide fallback font" : "the fonts the system has");
        const std::optional<WideFallbackFont> fallback =
            wide ? std::make_optional<WideFallbackFont>() : std::nullopt;
        const TForm_Propos box;
        if (wide) {
            ASSERT_EQ(QFontInfo(box.Label4->font()).family(), WideFallbackFont::kFamily);
        }
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_GE(label->width(), label->sizeHint().width());
            EXPECT_GE(label->height(), label->sizeHint().height());
            EXPECT_TRUE(box.rect().contains(label->geometry()));
        }
    }
}

TEST_F(AboutBox, LogoIsTheStoredPictureStretchedOverItsArea) {
    EXPECT_EQ(box->Image1->Picture().Width(), 125);
    EXPECT_EQ(box->Image1->Picture().Height(), 125);
    const QRect expected(16, 40, 65, 65);
    EXPECT_EQ(box->Image1->geometry(), expected);
    EXPECT_EQ(box->Image1->pictureRect(), QRect(QPoint(0, 0), expected.size()));
}

TEST(AboutBoxCreation, StartsTheTimerAndClearsTheFields) {
    const TForm_Propos box;
    EXPECT_EQ(box.Timer1->objectName(), QStringLiteral("Timer1"));
    EXPECT_EQ(box.Timer1->interval(), 200);
    EXPECT_TRUE(box.Timer1->isActive()) << "from creation, not from showing";
    EXPECT_FALSE(box.SplashMode);
    EXPECT_EQ(box.Ticks, 0);
}

TEST_F(AboutBox, SplashLosesItsCloseButtonAtTheFirstTickAndClosesAtTheSixth) {
    box->SplashMode = true;
    box->show();
    ASSERT_TRUE(HasCloseButton(*box));
    for (int tick = 1; tick <= 5; ++tick) {
        SCOPED_TRACE(tick);
        box->Timer1Timer();
        EXPECT_EQ(box->Ticks, tick);
        EXPECT_TRUE(box->isVisible());
        EXPECT_FALSE(HasCloseButton(*box));
    }
    box->Timer1Timer();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->SplashMode) << "cleared on closing";
}

TEST_F(AboutBox, NoMoveIsOfferedAndTheSplashKeepsItsFrameAfterItsFirstTick) {
    using H = TMotifHints;
    const std::uint32_t frame = H::kDecorBorder | H::kDecorTitle | H::kDecorMenu;
    box->SplashMode = true;
    box->show();
    EXPECT_EQ(MotifHintsWithoutMove(*box),
              (TMotifHints{H::kFunctions | H::kDecorations, H::kFuncClose, frame}));

    box->Timer1Timer();
    for (const Qt::WindowFlags flags : {box->windowFlags(), box->windowHandle()->flags()}) {
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    }
    EXPECT_EQ(MotifHintsWithoutMove(*box),
              (TMotifHints{H::kFunctions | H::kDecorations, 0, frame}));
}

TEST_F(AboutBox, ModalSplashEndsByItselfOnTheTimer) {
    box->SplashMode = true;
    // Six ticks driven from inside the modal run; the fallback ends a run that never closes.
    QTimer::singleShot(0, box.get(), [this] {
        for (int tick = 0; tick < 6; ++tick) {
            box->Timer1Timer();
        }
    });
    QTimer::singleShot(5000, box.get(), &QDialog::accept);
    EXPECT_EQ(box->exec(), QDialog::Rejected) << "closed, not accepted by the fallback";
    EXPECT_FALSE(box->SplashMode);
}

TEST_F(AboutBox, ClosingTheSplashEarlyEndsIt) {
    box->SplashMode = true;
    QTimer::singleShot(0, box.get(), [this] { box->close(); });
    box->exec();
    EXPECT_FALSE(box->SplashMode);
    EXPECT_EQ(box->Ticks, 0);
}

TEST_F(AboutBox, AnAboutBoxNeverClosesByItself) {
    box->show();
    for (int tick = 0; tick < 100; ++tick) {
        box->Timer1Timer();
    }
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(HasCloseButton(*box));
    EXPECT_EQ(box->Ticks, 0);
}

TEST_F(AboutBox, EscDoesNothingInEitherMode) {
    for (bool splash : {false, true}) {
        SCOPED_TRACE(splash);
        box->SplashMode = splash;
        box->show();
        QTest::keyClick(box.get(), Qt::Key_Escape);
        EXPECT_TRUE(box->isVisible());
    }
}

TEST_F(AboutBox, ClosedBoxesStayAliveAndHidden) {
    box->show();
    box->close();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->testAttribute(Qt::WA_DeleteOnClose));
}

} // namespace
