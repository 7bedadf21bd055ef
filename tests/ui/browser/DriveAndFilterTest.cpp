// SPDX-License-Identifier: MIT
#include "tests/ui/browser/BrowserFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace quarnel::test {
namespace {

using platform::MountedVolumes;
using platform::Volume;
using platform::VolumeHolding;

class DriveComboBoxTest : public BrowserTest {
protected:
    void SetUp() override {
        makeFolders({"work/deeper"});
        makeFiles({"work/a.bmp"});
        enter(path("work"));
    }
    static int volumeOf(const std::vector<Volume>& volumes, const QByteArray& folder) {
        return VolumeHolding(volumes, folder.toStdString());
    }
    // Finds the entries of the work folder's volume and of /dev/shm; false where /dev/shm is no
    // volume of its own.
    bool findTwoVolumes() {
        const auto volumes = MountedVolumes();
        home = volumeOf(volumes, path("work"));
        other = volumeOf(volumes, "/dev/shm");
        return other >= 0 && other != home &&
               volumes[static_cast<std::size_t>(other)].mountPoint == "/dev/shm";
    }
    // Chooses entry index as a user does, with the keyboard on the closed box.
    static void choose(TDriveComboBox& box, int index) {
        box.setFocus();
        while (box.currentIndex() != index) {
            QTest::keyClick(&box, box.currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
        }
    }

    int home = -1;
    int other = -1;
};

TEST_F(DriveComboBoxTest, ListsTheVolumesAndSelectsTheOneHoldingTheCurrentFolder) {
    const auto volumes = MountedVolumes();
    BrowserForm form;
    form.window.show();

    ASSERT_EQ(form.drives->count(), static_cast<int>(volumes.size()));
    for (int i = 0; i < form.drives->count(); ++i) {
        EXPECT_EQ(form.drives->itemText(i).toStdString(),
                  volumes[static_cast<std::size_t>(i)].text);
    }
    EXPECT_EQ(form.drives->currentIndex(), volumeOf(volumes, path("work")));
    EXPECT_EQ(form.drives->maxVisibleItems(), 8);
}

TEST_F(DriveComboBoxTest, EntriesAreAsHighAsTheTextButAtLeastTheIcon) {
    BrowserForm form;
    form.window.show();
    QStyleOptionViewItem option;
    for (int pixels : {6, 30}) {
        QFont font = form.drives->font();
        font.setPixelSize(pixels);
        option.font = font;
        const QSize size =
            form.drives->itemDelegate()->sizeHint(option, form.drives->model()->index(0, 0));
        EXPECT_EQ(size.height(), std::max(QFontMetrics(font).height(), 11)) << pixels;
    }
}

TEST_F(DriveComboBoxTest, ChoosingAnotherVolumeEntersItAndReturningFindsTheLastFolder) {
    if (!findTwoVolumes()) {
        GTEST_SKIP() << "needs /dev/shm as a volume of its own";
    }
    BrowserForm form;
    form.window.show();
    form.folders->setDirectory(path("work/deeper"));

    choose(*form.drives, other);
    EXPECT_EQ(CurrentFolder(), "/dev/shm");
    EXPECT_EQ(form.folders->directory(), "/dev/shm");
    EXPECT_EQ(form.files->directory(), "/dev/shm");

    choose(*form.drives, home);
    EXPECT_EQ(CurrentFolder(), path("work/deeper"));
    EXPECT_EQ(form.files->directory(), path("work/deeper"));
}

TEST_F(DriveComboBoxTest, KeysInTheOpenListSwitchAtOnceHoveringOnlyHighlights) {
    if (!findTwoVolumes()) {
        GTEST_SKIP() << "needs /dev/shm as a volume of its own";
    }
    BrowserForm form;
    form.window.show();
    form.folders->setDirectory(path("work/deeper"));
    TDriveComboBox& box = *form.drives;
    box.setFocus();
    box.showPopup();
    QAbstractItemView* list = box.view();
    ASSERT_TRUE(list->isVisible());
    const auto entry = [&](int row) {
        return list->visualRect(box.model()->index(row, 0)).center();
    };

    while (list->currentIndex().row() != other) {
        QTest::keyClick(list, list->currentIndex().row() < other ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(box.currentIndex(), list->currentIndex().row());
        ASSERT_TRUE(list->isVisible());
    }
    EXPECT_EQ(CurrentFolder(), "/dev/shm");
    EXPECT_EQ(form.files->directory(), "/dev/shm");

    QMouseEvent hover(QEvent::MouseMove, entry(home), list->viewport()->mapToGlobal(entry(home)),
                      Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(list->viewport(), &hover);
    EXPECT_EQ(list->currentIndex().row(), home);
    EXPECT_EQ(box.currentIndex(), other);
    EXPECT_EQ(CurrentFolder(), "/dev/shm");

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry(home));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(box.currentIndex(), home);
    EXPECT_EQ(CurrentFolder(), path("work/deeper"));
}

TEST_F(DriveComboBoxTest, EnteringAFolderOnAnotherVolumeMovesTheBox) {
    if (!findTwoVolumes()) {
        GTEST_SKIP() << "needs /dev/shm as a volume of its own";
    }
    BrowserForm form;
    form.window.show();
    ASSERT_EQ(form.drives->currentIndex(), home);

    form.folders->setDirectory("/dev/shm");
    EXPECT_EQ(form.drives->currentIndex(), other);
    EXPECT_EQ(CurrentFolder(), "/dev/shm");

    form.folders->setDirectory(path("work"));
    EXPECT_EQ(form.drives->currentIndex(), home);
}

TEST_F(DriveComboBoxTest, ChoosingTheSameVolumeChangesNothing) {
    BrowserForm form;
    form.window.show();
    form.folders->setDirectory(path("work/deeper"));
    const int current = form.drives->currentIndex();
    ASSERT_GE(current, 0);

    emit form.drives->activated(current);

    EXPECT_EQ(CurrentFolder(), path("work/deeper"));
    EXPECT_EQ(form.drives->currentIndex(), current);
}

class FilterComboBoxTest : public BrowserTest {};

TEST_F(FilterComboBoxTest, FilterHoldsCaptionAndMaskPairs) {
    TFilterComboBox box;
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"Ficheiros BMP (*.bmp)|*.bmp", {"Ficheiros BMP (*.bmp)"}},
        {"Texto|*.txt|Todos|*.*", {"Texto", "Todos"}},
        {"Sem par", {}},
        {"", {}},
    };
    for (const auto& [filter, captions] : cases) {
        SCOPED_TRACE(filter.toStdString());
        box.setFilter(filter);
        QStringList shown;
        for (int i = 0; i < box.count(); ++i) {
            shown.append(box.itemText(i));
        }
        EXPECT_EQ(shown, captions);
        EXPECT_EQ(box.currentIndex(), captions.isEmpty() ? -1 : 0);
    }
    box.setFilter(QStringLiteral("Texto|*.txt|Todos|*.*"));
    EXPECT_EQ(box.mask(), "*.txt");
}

TEST_F(FilterComboBoxTest, AFilterAppliedAtCreationLeavesTheMaskAlone) {
    makeFiles({"a.bmp", "b.txt"});
    enter(path());
    // A filter that would change the mask, applied before the links are resolved.
    BrowserForm form(QStringLiteral("Texto|*.txt"));
    form.window.show();

    EXPECT_EQ(form.files->mask(), "*.bmp");
    EXPECT_EQ(texts(*form.files), QStringList({"a.bmp"}));
    EXPECT_FALSE(form.filter->isVisible());
}

TEST_F(FilterComboBoxTest, ItsLinkIsLiveOnceResolved) {
    BrowserForm form;
    form.filter->setFilter(QStringLiteral("Texto|*.txt"));
    EXPECT_EQ(form.files->mask(), "*.txt");
}

} // namespace
} // namespace quarnel::test
