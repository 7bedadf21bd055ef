// SPDX-License-Identifier: MIT
#include "tests/ui/browser/BrowserFixture.h"
#include "ui/browser/BrowserIcons.h"
#include "ui/browser/BrowserLineDelegate.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

struct Line {
    QString text;
    int indent;
    FolderIcon icon;
};

std::vector<Line> linesOf(const BrowserListBox& list) {
    std::vector<Line> lines;
    for (int row = 0; row < list.count(); ++row) {
        const BrowserLine& line = list.line(row);
        lines.push_back({line.text, line.indent, static_cast<FolderIcon>(line.icon)});
    }
    return lines;
}

class DirectoryListBoxTest : public BrowserTest {
protected:
    // A tree with hidden folders, a folder link and files, entered at "a/b".
    void SetUp() override {
        makeFolders({"a/b/Zed", "a/b/alpha", "a/b/Beta", "a/b/.git", "a/sibling"});
        makeFiles({"a/b/x.bmp", "a/b/alpha/inner.bmp", "a/top.bmp"});
        std::filesystem::create_directory_symlink("alpha", path("a/b/link").toStdString());
        enter(path("a/b"));
    }
    void pressEnterOn(TDirectoryListBox& list, int row) {
        list.setCurrentRow(row);
        QTest::keyClick(&list, Qt::Key_Return);
    }
};

TEST_F(DirectoryListBoxTest, ShowsThePathThenTheSubfoldersWithTheirIndents) {
    TDirectoryListBox list;
    list.show();

    const QStringList folders = QFile::decodeName(path("a/b")).split(u'/', Qt::SkipEmptyParts);
    std::vector<Line> expected = {{"/", 2, FolderIcon::Open}};
    for (int i = 0; i < folders.size(); ++i) {
        expected.push_back({folders[i], 4 * (i + 1) + 2, FolderIcon::Open});
    }
    expected.back().icon = FolderIcon::Current;
    const int subfolderIndent = 4 * static_cast<int>(folders.size()) + 6;
    for (const char* name : {"alpha", "Beta", "link", "Zed"}) {
        expected.push_back({name, subfolderIndent, FolderIcon::Closed});
    }

    const auto lines = linesOf(list);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t row = 0; row < lines.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(lines[row].text, expected[row].text);
        EXPECT_EQ(lines[row].indent, expected[row].indent);
        EXPECT_EQ(lines[row].icon, expected[row].icon);
    }
    EXPECT_EQ(selectedRow(list), static_cast<int>(folders.size()));
    EXPECT_EQ(list.directory(), path("a/b"));
    EXPECT_EQ(list.lineRect(0).height(), 16);
}

TEST_F(DirectoryListBoxTest, TheRootIsOneCurrentLineFollowedByItsSubfolders) {
    enter("/");
    TDirectoryListBox list;
    list.show();

    const auto lines = linesOf(list);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "/");
    EXPECT_EQ(lines[0].indent, 2);
    EXPECT_EQ(lines[0].icon, FolderIcon::Current);
    EXPECT_EQ(selectedRow(list), 0);
    for (std::size_t row = 1; row < lines.size(); ++row) {
        SCOPED_TRACE(lines[row].text.toStdString());
        EXPECT_EQ(lines[row].indent, 10);
        EXPECT_EQ(lines[row].icon, FolderIcon::Closed);
        EXPECT_FALSE(lines[row].text.startsWith(u'.'));
        if (row > 1) {
            EXPECT_LE(lines[row - 1].text.compare(lines[row].text, Qt::CaseInsensitive), 0);
        }
    }
}

TEST_F(DirectoryListBoxTest, EnterAndDoubleClickEnterTheLinesFolder) {
    BrowserForm form;
    form.window.show();
    TDirectoryListBox& list = *form.folders;
    const int current = selectedRow(list);

    struct Case {
        const char* how;
        int row; // relative to the current folder's line
        QByteArray expected;
    };
    // Each case starts in a/b.
    const std::vector<Case> cases = {
        {"enter subfolder", 1, path("a/b/alpha")},
        {"enter parent", -1, path("a")},
        {"enter root", -current, "/"},
        {"double click subfolder", 2, path("a/b/Beta")},
        {"double click parent", -1, path("a")},
        {"enter folder link", 3, path("a/b/alpha")}, // the link's target is the folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        list.setDirectory(path("a/b"));
        ASSERT_EQ(CurrentFolder(), path("a/b"));
        const int row = current + c.row;
        if (QString::fromLatin1(c.how).startsWith("double")) {
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.lineRect(row).center());
        } else {
            pressEnterOn(list, row);
        }
        EXPECT_EQ(list.directory(), c.expected);
        EXPECT_EQ(CurrentFolder(), c.expected);
        EXPECT_EQ(form.files->directory(), c.expected);
        EXPECT_EQ(list.line(selectedRow(list)).icon, static_cast<int>(FolderIcon::Current));
    }
}

TEST_F(DirectoryListBoxTest, EnteringAFolderRereadsTheFileListWithoutReporting) {
    BrowserForm form;
    form.window.show();
    ASSERT_EQ(texts(*form.files), QStringList({"x.bmp"}));
    form.files->setCurrentRow(0);
    QSignalSpy clicks(form.files, &TFileListBox::Click);

    pressEnterOn(*form.folders, selectedRow(*form.folders) - 1);

    EXPECT_EQ(texts(*form.files), QStringList({"top.bmp"}));
    EXPECT_TRUE(form.files->FileName().isEmpty());
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(DirectoryListBoxTest, EnteringTheCurrentFolderChangesNothing) {
    BrowserForm form;
    form.window.show();
    form.files->setCurrentRow(0);
    makeFiles({"a/b/y.bmp"});
    makeFolders({"a/b/new"});

    pressEnterOn(*form.folders, selectedRow(*form.folders));

    EXPECT_EQ(texts(*form.files), QStringList({"x.bmp"}));
    EXPECT_EQ(form.files->FileName(), path("a/b/x.bmp"));
    EXPECT_FALSE(texts(*form.folders).contains("new"));
}

TEST_F(DirectoryListBoxTest, AFolderThatCannotBeEnteredKeepsTheCurrentOneAndRebuildsIt) {
    BrowserForm form;
    form.window.show();
    form.files->setCurrentRow(0);
    const int zed = static_cast<int>(texts(*form.folders).indexOf("Zed"));
    ASSERT_GE(zed, 0);
    std::filesystem::remove(path("a/b/Zed").toStdString());
    makeFolders({"a/b/fresh"});
    QSignalSpy unreadable(form.folders, &TDirectoryListBox::unreadable);

    pressEnterOn(*form.folders, zed);

    // Said, with the system's reason, for the window to show.
    ASSERT_EQ(unreadable.count(), 1);
    EXPECT_EQ(unreadable.at(0).at(0).toByteArray(), path("a/b/Zed"));
    EXPECT_EQ(unreadable.at(0).at(1).toInt(), ENOENT);
    EXPECT_EQ(form.folders->directory(), path("a/b"));
    EXPECT_EQ(CurrentFolder(), path("a/b"));
    EXPECT_FALSE(texts(*form.folders).contains("Zed"));
    EXPECT_TRUE(texts(*form.folders).contains("fresh"));
    EXPECT_EQ(form.folders->line(selectedRow(*form.folders)).text, "b");
    EXPECT_EQ(form.files->FileName(), path("a/b/x.bmp")); // the file list stays as it was
}

TEST_F(DirectoryListBoxTest, AVolumeThatCannotBeEnteredKeepsTheCurrentFolder) {
    BrowserForm form;
    form.window.show();
    form.files->setCurrentRow(0);

    form.folders->changeVolume(path("gone/deeper"), path("gone"));

    EXPECT_EQ(CurrentFolder(), path("a/b"));
    EXPECT_EQ(form.folders->directory(), path("a/b"));
    EXPECT_EQ(form.files->FileName(), path("a/b/x.bmp"));
}

TEST_F(DirectoryListBoxTest, AVolumeIsEnteredAtItsLastFolderElseAtItsRoot) {
    TDirectoryListBox list;
    list.show();
    list.changeVolume(path("a/sibling"), path("a"));
    EXPECT_EQ(list.directory(), path("a/sibling"));
    list.changeVolume(path("a/gone"), path("a"));
    EXPECT_EQ(list.directory(), path("a"));
}

TEST_F(DirectoryListBoxTest, TypingAndArrowsOnlyMoveTheHighlight) {
    TDirectoryListBox list;
    list.setClock(clock.reading());
    list.show();
    const QStringList lines = texts(list);

    QTest::keyClicks(&list, "z");
    EXPECT_EQ(selectedRow(list), lines.indexOf("Zed"));
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(selectedRow(list), lines.indexOf("Zed") - 1);
    QTest::keyClick(&list, Qt::Key_Backspace);
    EXPECT_EQ(selectedRow(list), 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.lineRect(lines.indexOf("alpha")).center());
    EXPECT_EQ(selectedRow(list), lines.indexOf("alpha"));

    EXPECT_EQ(list.directory(), path("a/b"));
    EXPECT_EQ(CurrentFolder(), path("a/b"));
}

TEST_F(DirectoryListBoxTest, OtherKeysAndButtonsLeaveTheHighlightWhereItIs) {
    TDirectoryListBox list;
    list.setClock(clock.reading());
    list.show();
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.setFocus();
    const QStringList lines = texts(list);
    const int zed = static_cast<int>(lines.indexOf("Zed"));
    const QPoint alpha = list.lineRect(lines.indexOf("alpha")).center();

    struct Case {
        const char* gesture;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"z then q quickly: no line starts \"zq\"", [&] { QTest::keyClicks(&list, "zq"); }},
        {"Ctrl+Space", [&] { QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier); }},
        {"Space", [&] { QTest::keyClick(&list, Qt::Key_Space); }},
        {"Ctrl+A", [&] { QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier); }},
        {"right click", [&] { QTest::mouseClick(list.viewport(), Qt::RightButton, {}, alpha); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        list.setCurrentRow(zed);
        c.act();
        EXPECT_EQ(selectedRow(list), zed);
    }
    EXPECT_EQ(list.directory(), path("a/b"));
}

TEST_F(DirectoryListBoxTest, CreatingTheControlsLeavesTheCurrentFolderAlone) {
    BrowserForm form;
    form.window.show();
    EXPECT_EQ(CurrentFolder(), path("a/b"));
    EXPECT_EQ(form.folders->directory(), path("a/b"));
    EXPECT_EQ(form.files->directory(), path("a/b"));
}

} // namespace
} // namespace quarnel::test
