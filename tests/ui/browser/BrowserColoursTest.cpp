// SPDX-License-Identifier: MIT
// Sky blue is the browsing controls' own background in the main window; their scroll bars and the
// drive box's arrow button keep the style's colours.
#include "tests/ui/browser/BrowserFixture.h"
#include "ui/Picture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>

#include <optional>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

const QColor skyBlue(166, 202, 240);

QColor PixelAt(QWidget& widget, QPoint point) {
    return widget.grab().toImage().pixelColor(point);
}

QRect ArrowRect(QComboBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow,
                                       &box);
}

// The pixels of part of two renderings that differ, at most the first few.
QStringList Differences(const QImage& actual, const QImage& expected, const QRect& part) {
    QStringList differences;
    for (int y = part.top(); y <= part.bottom() && differences.size() < 5; ++y) {
        for (int x = part.left(); x <= part.right() && differences.size() < 5; ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                differences << QStringLiteral("(%1,%2) %3 instead of %4")
                                   .arg(x)
                                   .arg(y)
                                   .arg(actual.pixelColor(x, y).name(),
                                        expected.pixelColor(x, y).name());
            }
        }
    }
    return differences;
}

class BrowserColoursTest : public BrowserTest {
protected:
    BrowserColoursTest() {
        // Enough lines for a scroll bar in each list.
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
            makeFolders({name});
            WriteFile(path(QByteArray(name) + ".bmp").toStdString(), {});
        }
        enter(path());
        form.emplace();
        form->show();
        QApplication::setActiveWindow(&*form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&*form));
        // Nothing drawn with the focus.
        form->FileListBox1->setFocus();
    }

    // A control of the kind made in the window without colours of its own, the same size.
    template <class T> T* plain(const QWidget& like) {
        auto* control = new T(form->ClientArea);
        control->setGeometry(like.geometry());
        return control;
    }

    std::optional<TForm_Picture> form;
};

TEST_F(BrowserColoursTest, TheListsAreSkyBlueButTheirScrollBarsAreNot) {
    for (BrowserListBox* list :
         std::initializer_list<BrowserListBox*>{form->DirectoryListBox1, form->FileListBox1}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->scrollToBottom();
        const QPoint lastLine = list->lineRect(list->count() - 1).center();
        EXPECT_EQ(PixelAt(*list->viewport(), {list->viewport()->width() - 2, lastLine.y()}),
                  skyBlue);

        QScrollBar* bar = list->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        auto* reference = plain<QScrollBar>(*bar);
        reference->setRange(bar->minimum(), bar->maximum());
        reference->setPageStep(bar->pageStep());
        reference->setValue(bar->value());
        const QImage image = bar->grab().toImage();
        EXPECT_EQ(Differences(image, reference->grab().toImage(), image.rect()), QStringList());
    }
}

TEST_F(BrowserColoursTest, TheDriveBoxIsSkyBlueButItsArrowButtonIsNot) {
    TDriveComboBox& box = *form->DriveComboBox1;
    ASSERT_GE(box.currentIndex(), 0);
    QStyleOptionComboBox option;
    option.initFrom(&box);
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, &box);
    const QPoint fieldEnd(field.right() - 1, field.center().y());
    EXPECT_EQ(PixelAt(box, fieldEnd), skyBlue);

    auto* reference = plain<QComboBox>(box);
    reference->addItem(box.currentText());
    const QRect arrow = ArrowRect(box);
    ASSERT_EQ(arrow, ArrowRect(*reference));
    EXPECT_EQ(Differences(box.grab().toImage(), reference->grab().toImage(), arrow), QStringList());

    box.showPopup();
    QAbstractItemView* list = box.view();
    ASSERT_TRUE(list->isVisible());
    const int other = box.currentIndex() == 0 ? 1 : 0;
    if (other < box.count()) {
        const QRect entry = list->visualRect(box.model()->index(other, 0));
        EXPECT_EQ(PixelAt(*list->viewport(), {entry.right() - 1, entry.center().y()}), skyBlue);
    }
    box.hidePopup();

    box.setCurrentIndex(-1); // as on a folder that no volume holds
    EXPECT_EQ(PixelAt(box, fieldEnd), skyBlue);
}

} // namespace
} // namespace quarnel::test
