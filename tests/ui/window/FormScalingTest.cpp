// SPDX-License-Identifier: MIT
// Forms keep their layout's geometry at 96 dots per inch whatever the font, are scaled once by the
// screen's dots per inch otherwise, and are centred on the screen.
#include "ui/window/FormScaling.h"

#include "tests/ui/window/WindowFixtures.h"
#include "ui/window/Panel.h"

#include <QEvent>
#include <QFontInfo>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

using namespace quarnel::ui;

namespace {

using quarnel::test::ClientGeometry;

TEST(MulDiv, RoundsHalfAwayFromZero) {
    struct Case {
        int Value, Numerator, Denominator, Expected;
    };
    for (const Case& c :
         {Case{369, 13, 13, 369}, Case{369, 16, 13, 454}, Case{7, 14, 13, 8}, Case{5, 14, 13, 5},
          Case{1, 13, 2, 7}, Case{-1, 13, 2, -7}, Case{-11, 16, 13, -14}, Case{0, 99, 13, 0}}) {
        SCOPED_TRACE(testing::Message()
                     << c.Value << " * " << c.Numerator << " / " << c.Denominator);
        EXPECT_EQ(MulDiv(c.Value, c.Numerator, c.Denominator), c.Expected);
    }
}

TEST(FormFonts, AMetricCompatibleFamilyAnswersForEachFamilyTheFormsAskFor) {
    UseFormFontSubstitutes();
    const QStringList metricCompatible = {QStringLiteral("Liberation Sans"),
                                          QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans")};
    for (const char* family : {"MS Sans Serif", "Arial Black"}) {
        SCOPED_TRACE(family);
        const QString answered = QFontInfo(QFont(QString::fromLatin1(family))).family();
        EXPECT_TRUE(metricCompatible.contains(answered))
            << answered.toStdString() << ": scripts/setup.sh installs fonts-liberation2";
    }
}

class FormScaling : public ::testing::Test {
protected:
    FormScaling() {
        form.resize(300, 200);
        form.setFont(QFont(QStringLiteral("MS Sans Serif")));
        form.setProperty("FontHeight", -11);
        child->setGeometry(10, 20, 30, 40);
        panel->setGeometry(50, 60, 100, 80);
        inPanel->setGeometry(2 + 5, 2 + 8, 40, 30); // 5, 8 in the panel's client area
        label->move(100, 4);
        label->setProperty("FontHeight", -16);
        label->setProperty("AutoSize", true);
    }

    QWidget form;
    QWidget* child = new QWidget(&form);
    TPanel* panel = new TPanel(&form);
    QWidget* inPanel = new QWidget(panel);
    QLabel* label = new QLabel(QStringLiteral("Conversor"), &form);
};

TEST_F(FormScaling, ReferenceDotsPerInchChangesNoGeometry) {
    ScaleForm(&form, kReferenceDotsPerInch);
    EXPECT_EQ(form.size(), QSize(300, 200));
    EXPECT_EQ(child->geometry(), QRect(10, 20, 30, 40));
    EXPECT_EQ(ClientGeometry(*inPanel), QRect(5, 8, 40, 30));
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_EQ(label->font().pixelSize(), 16);
}

TEST_F(FormScaling, MoreDotsPerInchScalePositionsSizesAndFonts) {
    ScaleForm(&form, 192); // twice the reference
    EXPECT_EQ(form.size(), QSize(600, 400));
    EXPECT_EQ(child->geometry(), QRect(20, 40, 60, 80));
    EXPECT_EQ(panel->geometry(), QRect(100, 120, 200, 160));
    EXPECT_EQ(ClientGeometry(*inPanel), QRect(10, 16, 80, 60)) << "counted inside the border";
    EXPECT_EQ(form.font().pixelSize(), 22);
    EXPECT_EQ(child->font().pixelSize(), 22) << "inherited from the form";
    EXPECT_EQ(label->font().pixelSize(), 32);
    EXPECT_EQ(label->pos(), QPoint(200, 8));
}

TEST_F(FormScaling, AtOneHundredAndTwentyDotsPerInchEverythingIsAQuarterLarger) {
    ScaleForm(&form, 120);
    EXPECT_EQ(form.size(), QSize(375, 250));
    EXPECT_EQ(child->geometry(), QRect(13, 25, 38, 50));
    EXPECT_EQ(form.font().pixelSize(), 14);
    EXPECT_EQ(label->font().pixelSize(), 20);
}

// Counts the font changes a widget is told of.
class FontChanges : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        Count += event->type() == QEvent::FontChange ? 1 : 0;
        return false;
    }
};

TEST_F(FormScaling, TheFormsFontReachesEachWidgetOnce) {
    // Widgets that store the form's own height, as most of a form's do.
    child->setProperty("FontHeight", -11);
    panel->setProperty("FontHeight", -11);
    inPanel->setProperty("FontHeight", -11);
    FontChanges changes;
    inPanel->installEventFilter(&changes);
    ScaleForm(&form, 120);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(inPanel->font().pixelSize(), 14);
    EXPECT_EQ(label->font().pixelSize(), 20);
}

TEST_F(FormScaling, SelfSizingLabelsFollowTheirText) {
    ScaleForm(&form, 120);
    EXPECT_EQ(label->size(), label->sizeHint());
    EXPECT_GT(label->width(), QFontMetrics(label->font()).horizontalAdvance(u'C') * 5);
}

TEST_F(FormScaling, ALabelWhoseTextIsWiderThanItsRoomWidensTheFormAcrossOnly) {
    const struct {
        const char* what;
        bool autoSize;
        QRect rect; // the room is its width, or up to the form's right edge when it sizes itself
    } cases[] = {
        {"a label of fixed size", false, {10, 100, 40, 25}},
        {"a label that sizes itself", true, {260, 100, 40, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget wide;
        wide.resize(300, 200);
        wide.setProperty("FontHeight", -11);
        auto* other = new QWidget(&wide);
        other->setGeometry(10, 20, 30, 40);
        auto* text = new QLabel(QStringLiteral("Conversor de Imagens"), &wide);
        text->setGeometry(c.rect);
        text->setProperty("FontHeight", -16);
        text->setProperty("AutoSize", c.autoSize);

        ScaleForm(&wide, kReferenceDotsPerInch);
        const int needed = text->sizeHint().width();
        ASSERT_GT(needed, 40);
        EXPECT_GE(text->width(), needed) << "the text fits its label";
        EXPECT_LE(text->geometry().right(), wide.rect().right()) << "and the label its form";
        EXPECT_EQ(text->font().pixelSize(), 16) << "fonts follow the resolution alone";
        EXPECT_EQ(wide.height(), 200) << "and so do heights";
        EXPECT_EQ(text->y(), 100);
        EXPECT_EQ(other->geometry(), QRect(MulDiv(10, needed, 40), 20, MulDiv(30, needed, 40), 40));
        EXPECT_EQ(wide.width(), MulDiv(300, needed, 40));
    }
}

// The layouts' font is 13 pixels high: a shorter one, as a system's fallback may be, once made
// every form smaller.
TEST_F(FormScaling, AFontShorterThanTheLayoutsShrinksNothing) {
    form.setProperty("FontHeight", -8);
    label->setProperty("FontHeight", -8);
    label->setProperty("AutoSize", false);
    label->resize(70, 20);
    QFont shorter = form.font();
    shorter.setPixelSize(8);
    ASSERT_LT(QFontMetrics(shorter).height(), 13);
    ASSERT_EQ(DotsPerInch(form), kReferenceDotsPerInch);

    EXPECT_EQ(ScaleFormForItsScreen(&form), kReferenceDotsPerInch);
    EXPECT_EQ(form.size(), QSize(300, 200));
    EXPECT_EQ(child->geometry(), QRect(10, 20, 30, 40));
    EXPECT_EQ(panel->geometry(), QRect(50, 60, 100, 80));
    EXPECT_EQ(label->geometry(), QRect(100, 4, 70, 20));
    EXPECT_EQ(form.font().pixelSize(), 8);
}

TEST(CenteredPosition, CentresTheOuterSizeOnTheScreenNeverBeyondItsCorner) {
    EXPECT_EQ(CenteredPosition(QRect(0, 0, 1024, 768), QSize(377, 259)), QPoint(323, 254));
    EXPECT_EQ(CenteredPosition(QRect(0, 0, 1025, 769), QSize(377, 259)), QPoint(324, 255));
    EXPECT_EQ(CenteredPosition(QRect(0, 0, 300, 200), QSize(377, 259)), QPoint(0, 0));
    EXPECT_EQ(CenteredPosition(QRect(1920, 0, 800, 600), QSize(200, 100)), QPoint(2220, 250));
}

} // namespace
