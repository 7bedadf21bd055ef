// SPDX-License-Identifier: MIT
// The habits of a Linux file dialog, driven by keys and clicks as a user would: parent, back and
// forward, hidden files, typed patterns, places, a new folder, the size on each opening.
#include "tests/ui/dialogs/DialogFixtures.h"
#include "ui/dialogs/PictureDialogs.h"
#include "ui/dialogs/PictureFileDialog.h"

#include <QAction>
#include <QCompleter>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <filesystem>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

class DialogHabits : public ::testing::Test {
protected:
    DialogHabits() {
        for (const char* name : {"sub/inner", "sub/other", ".hidden-folder"}) {
            std::filesystem::create_directories(folder.Path() / name);
        }
        for (const char* name : {"a.bmp", "b.gif", "c.GIF", ".h.bmp", "sub/inner/x.bmp"}) {
            WriteFile(Path(folder, name), {});
        }
        dialog.setFolder(Path(folder, "sub/inner"));
        dialog.show();
        // Shortcuts answer in the active window; without a window manager nobody else makes it so.
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    QStringList listed() const {
        QStringList names;
        const QAbstractItemModel* model = view()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            names << model->index(row, 0).data().toString();
        }
        return names;
    }
    QTreeView* view() const { return dialog.findChild<QTreeView*>(QStringLiteral("view")); }
    QLineEdit* name() const { return dialog.findChild<QLineEdit*>(QStringLiteral("name")); }
    QString current() const { return view()->currentIndex().data().toString(); }
    QByteArray at(const char* relative) const { return Path(folder, relative); }

    TempDir folder;
    RecordedBoxes recorded;
    TPictureFileDialog dialog{nullptr, TPictureFileDialog::Mode::Save,
                              QStringLiteral("Bitmaps (*.bmp)|*.bmp")};
};

TEST_F(DialogHabits, UpGoesToTheParentWithTheFolderLeftSelectedAndBackAndForwardRetrace) {
    struct Step {
        const char* what;
        QWidget* target;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* folder;
        const char* selected;
    };
    const Step steps[] = {
        {"Alt+Up", &dialog, Qt::Key_Up, Qt::AltModifier, "sub", "inner"},
        {"Backspace in the list", view(), Qt::Key_Backspace, Qt::NoModifier, "", "sub"},
        {"Alt+Left", &dialog, Qt::Key_Left, Qt::AltModifier, "sub", ""},
        {"Alt+Left again", &dialog, Qt::Key_Left, Qt::AltModifier, "sub/inner", ""},
        {"Alt+Right", &dialog, Qt::Key_Right, Qt::AltModifier, "sub", ""},
        {"Alt+Right again", &dialog, Qt::Key_Right, Qt::AltModifier, "", ""},
        {"Alt+Right at the end", &dialog, Qt::Key_Right, Qt::AltModifier, "", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.target->setFocus();
        QTest::keyClick(step.target, static_cast<Qt::Key>(step.key), step.modifiers);
        EXPECT_EQ(dialog.folder(), QByteArray(at(step.folder)).chopped(*step.folder ? 0 : 1));
        if (*step.selected != '\0') {
            EXPECT_EQ(current(), QString::fromLatin1(step.selected));
        }
    }
    // Backspace in the name box edits the name.
    name()->setFocus();
    QTest::keyClicks(name(), QStringLiteral("ab"));
    QTest::keyClick(name(), Qt::Key_Backspace);
    EXPECT_EQ(name()->text(), QStringLiteral("a"));
    EXPECT_EQ(dialog.folder(), QByteArray(at("")).chopped(1));
}

TEST_F(DialogHabits, CtrlHAndTheContextMenuShowHiddenFiles) {
    dialog.setFolder(at(""));
    EXPECT_EQ(listed(), (QStringList{"sub", "a.bmp"}));
    view()->setFocus();
    QTest::keyClick(&dialog, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(listed(), (QStringList{".hidden-folder", "sub", ".h.bmp", "a.bmp"}));
    auto* showHidden = dialog.findChild<QAction*>(QStringLiteral("showHiddenAction"));
    ASSERT_NE(showHidden, nullptr);
    EXPECT_TRUE(showHidden->isChecked());
    // The list's context menu holds the same action.
    bool offered = false;
    QTimer::singleShot(0, &dialog, [&offered, showHidden] {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        offered = menu->actions().contains(showHidden);
        menu->close();
    });
    emit view()->customContextMenuRequested({5, 5});
    EXPECT_TRUE(offered);
    showHidden->trigger();
    EXPECT_EQ(listed(), (QStringList{"sub", "a.bmp"}));
}

TEST_F(DialogHabits, APatternTypedAndConfirmedListsWhatItMatchesUntilTheTypeChanges) {
    dialog.setFolder(at(""));
    name()->setText(QStringLiteral("*.gif"));
    QTest::keyClick(name(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(listed(), (QStringList{"sub", "b.gif", "c.GIF"}));
    // The pattern stays for the folders entered meanwhile.
    dialog.goTo(at("sub"));
    EXPECT_EQ(listed(), (QStringList{"inner", "other"}));
}

TEST_F(DialogHabits, ThePlacesBarEntersItsFolders) {
    auto* places = dialog.findChild<QListWidget*>(QStringLiteral("places"));
    ASSERT_NE(places, nullptr);
    const QList<QListWidgetItem*> root =
        places->findItems(QStringLiteral("File System"), Qt::MatchExactly);
    ASSERT_EQ(root.size(), 1);
    QTest::mouseClick(places->viewport(), Qt::LeftButton, {},
                      places->visualItemRect(root.first()).center());
    EXPECT_EQ(dialog.folder(), "/");
    QTest::keyClick(&dialog, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(dialog.folder(), at("sub/inner"));
}

TEST_F(DialogHabits, TheSaveDialogMakesANewFolderAndSelectsIt) {
    WhenModal<QInputDialog>([](QInputDialog* asked) {
        asked->setTextValue(QStringLiteral("Fresh"));
        asked->accept();
    });
    dialog.findChild<QAction*>(QStringLiteral("newFolderAction"))->trigger();
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "sub/inner/Fresh"));
    EXPECT_EQ(current(), QStringLiteral("Fresh"));
    // A second one of the same name is refused, with the reason.
    dialog.makeFolder(QStringLiteral("Fresh"));
    EXPECT_EQ(recorded.boxes,
              QStringList{"Quarnel: Cannot create folder " +
                          QString::fromUtf8(at("sub/inner/Fresh")) + ". File exists."});
}

TEST_F(DialogHabits, EachOpeningHasTheSameSizeWhateverTheFolderHolds) {
    const QByteArray longName = QByteArray(200, 'n') + ".bmp";
    WriteFile(Path(folder, longName), {});
    std::vector<QSize> sizes;
    for (const char* start : {"sub/inner/x.bmp", "x.bmp"}) {
        TOpenPictureDialog opening;
        opening.Filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp");
        opening.FileName = at(start);
        WhenModal<TPictureFileDialog>([&sizes](TPictureFileDialog* shown) {
            sizes.push_back(shown->size());
            // Larger: the pane and the names share the room; smaller than at first is refused.
            auto* pane = shown->findChild<QWidget*>(QStringLiteral("previewPane"));
            const int paneWidth = pane != nullptr ? pane->width() : 0;
            const int namesWidth =
                shown->findChild<QTreeView*>(QStringLiteral("view"))->header()->sectionSize(0);
            shown->resize(shown->width() + 200, shown->height());
            if (pane != nullptr) {
                EXPECT_EQ(pane->width(), paneWidth + 100);
            }
            EXPECT_GT(
                shown->findChild<QTreeView*>(QStringLiteral("view"))->header()->sectionSize(0),
                namesWidth);
            EXPECT_EQ(shown->minimumSize(), sizes.back());
            shown->reject();
        });
        EXPECT_FALSE(opening.Execute());
    }
    ASSERT_EQ(sizes.size(), 2U);
    EXPECT_EQ(sizes[0], sizes[1]);
}

TEST_F(DialogHabits, TypingANameOffersTheEntriesItMayComplete) {
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", at(""));
    std::filesystem::create_directories(folder.Path() / "Pictures");
    name()->setFocus();
    QTest::keyClicks(name(), QStringLiteral("~/pi"));
    const QCompleter* completer = name()->completer();
    ASSERT_NE(completer, nullptr);
    QStringList offered;
    for (int row = 0; row < completer->completionCount(); ++row) {
        const_cast<QCompleter*>(completer)->setCurrentRow(row);
        offered << completer->currentCompletion();
    }
    EXPECT_EQ(offered, QStringList{"~/Pictures/"});
    // In the folder shown, a bare start of a name.
    name()->clear();
    QTest::keyClicks(name(), QStringLiteral("x"));
    EXPECT_EQ(completer->currentCompletion(), QStringLiteral("x.bmp"));
    qputenv("HOME", home);
}

} // namespace
} // namespace quarnel::test
