// SPDX-License-Identifier: MIT
#include "tests/ui/browser/BrowserFixture.h"
#include "ui/files/FolderListing.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

class FileListBoxTest : public BrowserTest {
protected:
    FileListBoxTest() { list.setClock(clock.reading()); }

    // A shown file list of folder with the given mask.
    void open(const QByteArray& folder, const QString& mask = QStringLiteral("*.bmp")) {
        list.setMask(mask);
        list.setDirectory(folder);
        list.show();
    }
    void press(Qt::Key key) { QTest::keyClick(&list, key); }

    TFileListBox list;
};

TEST_F(FileListBoxTest, ListsOrdinaryMatchingFilesSortedIgnoringCase) {
    makeFolders({"dir.bmp", ".hidden"});
    makeFiles({"b.bmp", "A.BMP", "c.Bmp", "Zeta.bmp", "alpha.bmp", ".hidden.bmp", "notes.txt",
               "a.bmpx", "bmp", ".hidden/inside.bmp"});
    std::filesystem::create_symlink("b.bmp", path("link.bmp").toStdString());
    std::filesystem::create_symlink("nowhere", path("broken.bmp").toStdString());
    std::filesystem::create_directory_symlink("dir.bmp", path("folderlink.bmp").toStdString());
    ASSERT_EQ(::mkfifo(path("pipe.bmp").constData(), 0600), 0);

    open(path());

    EXPECT_EQ(texts(list),
              QStringList({"A.BMP", "alpha.bmp", "b.bmp", "c.Bmp", "link.bmp", "Zeta.bmp"}));
    EXPECT_EQ(selectedRow(list), -1);
    EXPECT_TRUE(list.FileName().isEmpty());
}

TEST_F(FileListBoxTest, NamesEqualIgnoringCaseKeepAStableOrder) {
    makeFiles({"b.bmp", "B.bmp", "a.bmp"});
    open(path());
    EXPECT_EQ(texts(list), QStringList({"a.bmp", "B.bmp", "b.bmp"}));
}

TEST_F(FileListBoxTest, MasksHoldSeveralPatterns) {
    makeFiles({"one.bmp", "Two.TXT", "README", "three.jpg"});
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"*.bmp;*.txt", {"one.bmp", "Two.TXT"}},
        {" *.TXT ", {"Two.TXT"}},
        {"*.bmp;*.BMP", {"one.bmp"}}, // listed once
        {"*.*", {"one.bmp", "README", "three.jpg", "Two.TXT"}},
        {"r*", {"README"}},
        {"t??.*", {"Two.TXT"}},
        {"", {}},
        {";;", {}},
    };
    list.show();
    list.setDirectory(path());
    for (const auto& [mask, expected] : cases) {
        SCOPED_TRACE(mask.toStdString());
        list.setMask(mask);
        EXPECT_EQ(texts(list), expected);
    }
}

TEST_F(FileListBoxTest, FileNameJoinsFolderAndEntry) {
    makeFolders({"sub"});
    makeFiles({"sub/picture.bmp"});
    open(path("sub"));
    list.setCurrentRow(0);
    EXPECT_EQ(list.FileName(), path("sub/picture.bmp"));

    EXPECT_EQ(JoinPath("/", "a.bmp"), "/a.bmp");
    EXPECT_EQ(JoinPath("/x", "a.bmp"), "/x/a.bmp");
}

TEST_F(FileListBoxTest, NavigationKeysMoveTheSelectionAndReportEachChange) {
    makeFiles(
        {"0.bmp", "1.bmp", "2.bmp", "3.bmp", "4.bmp", "5.bmp", "6.bmp", "7.bmp", "8.bmp", "9.bmp"});
    open(path());
    // Five lines per page: a page key moves four lines.
    const int line = list.lineRect(0).height();
    list.resize(145, 5 * line + 2 * list.frameWidth());
    ASSERT_EQ(list.viewport()->height(), 5 * line);

    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    const std::vector<Case> cases = {
        {-1, Qt::Key_Down, 0},    {-1, Qt::Key_Up, 0},      {-1, Qt::Key_End, 9},
        {0, Qt::Key_Down, 1},     {5, Qt::Key_Up, 4},       {0, Qt::Key_Up, 0},
        {9, Qt::Key_Down, 9},     {5, Qt::Key_Home, 0},     {2, Qt::Key_End, 9},
        {0, Qt::Key_PageDown, 4}, {8, Qt::Key_PageDown, 9}, {9, Qt::Key_PageUp, 5},
        {2, Qt::Key_PageUp, 0},   {0, Qt::Key_Home, 0},     {0, Qt::Key_Right, 1},
        {5, Qt::Key_Left, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " key " << c.key);
        list.clearSelection();
        if (c.from >= 0) {
            list.setCurrentRow(c.from);
        }
        QSignalSpy clicks(&list, &TFileListBox::Click);
        press(c.key);
        EXPECT_EQ(selectedRow(list), c.to);
        EXPECT_EQ(clicks.count(), c.from == c.to ? 0 : 1);
        EXPECT_EQ(list.FileName(), path(QByteArray::number(c.to) + ".bmp"));
    }
}

TEST_F(FileListBoxTest, TypingSelectsTheFirstEntryStartingWithThePrefix) {
    makeFiles({"apple.bmp", "apricot.bmp", "banana.bmp", "Blueberry.bmp", "cherry.bmp"});
    open(path());
    QSignalSpy clicks(&list, &TFileListBox::Click);

    struct Step {
        const char* typed;
        int row;
        int clicks; // in total so far
    };
    const std::vector<Step> steps = {
        {"a", 0, 1}, {"p", 0, 1}, {"r", 1, 2}, {"x", 1, 2}, // no entry starts "aprx"
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        QTest::keyClicks(&list, step.typed);
        EXPECT_EQ(selectedRow(list), step.row);
        EXPECT_EQ(clicks.count(), step.clicks);
    }

    clock.advance(kPrefixPause); // a pause starts a new prefix
    QTest::keyClicks(&list, "BL");
    EXPECT_EQ(list.FileName(), path("Blueberry.bmp"));
    EXPECT_EQ(clicks.count(), 4); // "b" banana, "bl" Blueberry
}

TEST_F(FileListBoxTest, KeysTypedLessThanHalfASecondApartFormOnePrefix) {
    makeFiles({"abc.bmp", "b.bmp", "c.bmp"});
    open(path());
    using std::chrono::milliseconds;
    // The pause counts from the key before, not from the first of the prefix.
    for (const auto& [pause, selected] :
         {std::pair{kPrefixPause - milliseconds(1), "abc.bmp"}, std::pair{kPrefixPause, "c.bmp"}}) {
        SCOPED_TRACE(pause.count());
        clock.advance(kPrefixPause);
        for (const char* key : {"a", "b", "c"}) {
            QTest::keyClicks(&list, key);
            clock.advance(pause);
        }
        EXPECT_EQ(list.FileName(), path(selected));
    }
}

TEST_F(FileListBoxTest, BackspaceShortensThePrefixAndAnEmptyPrefixSelectsTheFirstEntry) {
    makeFiles({"apple.bmp", "apricot.bmp", "banana.bmp"});
    open(path());
    QTest::keyClicks(&list, "bap");
    ASSERT_EQ(selectedRow(list), 2);
    QSignalSpy clicks(&list, &TFileListBox::Click);

    struct Step {
        int row;
        int clicks;
    };
    // "ba" and "b" keep banana; the empty prefix selects the first entry and reports it.
    const std::vector<Step> steps = {{2, 0}, {2, 0}, {0, 1}, {0, 2}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        press(Qt::Key_Backspace);
        EXPECT_EQ(selectedRow(list), steps[i].row);
        EXPECT_EQ(clicks.count(), steps[i].clicks);
    }

    QTest::keyClicks(&list, "ba");
    ASSERT_EQ(selectedRow(list), 2);
    clicks.clear();
    clock.advance(kPrefixPause);
    press(Qt::Key_Backspace); // after a pause: the prefix is empty at once, not "b"
    EXPECT_EQ(selectedRow(list), 0);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(list.FileName(), path("apple.bmp"));
}

TEST_F(FileListBoxTest, BackspaceInAnEmptyListReportsAnEmptySelection) {
    open(path());
    QSignalSpy clicks(&list, &TFileListBox::Click);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_A}) {
        press(key);
    }
    EXPECT_EQ(clicks.count(), 0);
    press(Qt::Key_Backspace);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(list.FileName().isEmpty());
}

TEST_F(FileListBoxTest, MouseClickOnAnotherEntryIsReported) {
    makeFiles({"a.bmp", "b.bmp", "c.bmp"});
    open(path());
    QSignalSpy clicks(&list, &TFileListBox::Click);
    const auto click = [&](int row) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.lineRect(row).center());
    };

    click(1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(list.FileName(), path("b.bmp"));
    click(1);
    EXPECT_EQ(clicks.count(), 1);
    click(2);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(list.FileName(), path("c.bmp"));

    // Below the last entry, also with Ctrl held: the selection stays.
    const QPoint below = list.lineRect(2).center() + QPoint(0, 20);
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, below);
        EXPECT_EQ(list.FileName(), path("c.bmp"));
    }
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list.lineRect(2).center());
    EXPECT_EQ(list.FileName(), path("c.bmp"));
    EXPECT_EQ(clicks.count(), 2);
}

// Every gesture that Qt's list would answer on its own. The selection may only change through
// the click event, so the file last reported is always the one selected.
TEST_F(FileListBoxTest, NoGestureChangesTheSelectionWithoutReportingIt) {
    makeFiles({"alfa2.BMP", "Alpha.bmp", "xray.bmp"});
    open(path());
    list.setFocus();
    QByteArray reported;
    QObject::connect(&list, &TFileListBox::Click, [&] { reported = list.FileName(); });
    const auto line = [&](int row) { return list.lineRect(row).center(); };
    const auto typeThroughInputMethod = [&](const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&list, &event);
    };
    const auto wheel = [&] {
        QWheelEvent event(line(0), list.viewport()->mapToGlobal(line(0)), {}, {0, -120},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list.viewport(), &event);
    };

    struct Case {
        const char* gesture;
        std::function<void()> act;
        int selected; // from alfa2.BMP selected and reported
    };
    const std::vector<Case> cases = {
        {"a then x quickly: no entry starts \"ax\"", [&] { QTest::keyClicks(&list, "ax"); }, 0},
        {"x through the input method, after a pause",
         [&] {
             clock.advance(kPrefixPause);
             typeThroughInputMethod(QStringLiteral("x"));
         },
         2},
        {"Ctrl+Space", [&] { QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier); }, 0},
        {"Space", [&] { QTest::keyClick(&list, Qt::Key_Space); }, 0},
        {"Ctrl+A", [&] { QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier); }, 0},
        {"Shift+Down", [&] { QTest::keyClick(&list, Qt::Key_Down, Qt::ShiftModifier); }, 1},
        {"Ctrl+Down", [&] { QTest::keyClick(&list, Qt::Key_Down, Qt::ControlModifier); }, 1},
        {"Ctrl+End", [&] { QTest::keyClick(&list, Qt::Key_End, Qt::ControlModifier); }, 2},
        {"Shift+Page Down", [&] { QTest::keyClick(&list, Qt::Key_PageDown, Qt::ShiftModifier); },
         2},
        {"Ctrl+click on another line",
         [&] { QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, line(2)); },
         2},
        {"Shift+click on another line",
         [&] { QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier, line(1)); },
         1},
        {"right click on another line",
         [&] { QTest::mouseClick(list.viewport(), Qt::RightButton, {}, line(2)); }, 0},
        {"middle click on another line",
         [&] { QTest::mouseClick(list.viewport(), Qt::MiddleButton, {}, line(2)); }, 0},
        {"double click on another line",
         [&] { QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, line(1)); }, 1},
        {"drag over the lines",
         [&] {
             QTest::mousePress(list.viewport(), Qt::LeftButton, {}, line(0));
             QMouseEvent move(QEvent::MouseMove, line(2), list.viewport()->mapToGlobal(line(2)),
                              Qt::NoButton, Qt::LeftButton, {});
             QApplication::sendEvent(list.viewport(), &move);
             QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, line(2));
         },
         2},
        {"press on one line, release on another",
         [&] {
             QTest::mousePress(list.viewport(), Qt::LeftButton, {}, line(1));
             QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, line(2));
         },
         1},
        {"wheel", wheel, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        QTest::keyClick(&list, Qt::Key_Home);
        ASSERT_EQ(reported, path("alfa2.BMP"));
        c.act();
        EXPECT_EQ(selectedRow(list), c.selected);
        EXPECT_EQ(list.FileName(), reported);
    }
}

TEST_F(FileListBoxTest, SpaceOnAFreshListSelectsNothing) {
    makeFiles({"a.bmp", "b.bmp"});
    open(path());
    // Focus gives the list a current line, not a selection.
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.setFocus();
    ASSERT_TRUE(list.currentIndex().isValid());
    QSignalSpy clicks(&list, &TFileListBox::Click);
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        QTest::keyClick(&list, Qt::Key_Space, modifiers);
        EXPECT_EQ(selectedRow(list), -1);
    }
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(FileListBoxTest, ReadingAgainClearsTheSelectionWithoutReporting) {
    makeFolders({"one", "two"});
    makeFiles({"one/a.bmp", "two/b.bmp", "two/c.txt"});
    open(path("one"));
    list.setCurrentRow(0);
    QSignalSpy clicks(&list, &TFileListBox::Click);

    list.setDirectory(path("two"));
    EXPECT_EQ(texts(list), QStringList({"b.bmp"}));
    EXPECT_TRUE(list.FileName().isEmpty());

    list.setCurrentRow(0);
    list.setMask(QStringLiteral("*.txt"));
    EXPECT_EQ(texts(list), QStringList({"c.txt"}));
    EXPECT_TRUE(list.FileName().isEmpty());
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(FileListBoxTest, TheListIsNotRefreshedByItself) {
    makeFolders({"one", "two"});
    makeFiles({"one/a.bmp"});
    open(path("one"));
    list.setCurrentRow(0);
    makeFiles({"one/b.bmp"});

    list.setDirectory(path("one")); // the same folder: nothing is read
    EXPECT_EQ(texts(list), QStringList({"a.bmp"}));
    EXPECT_EQ(list.FileName(), path("one/a.bmp"));

    list.setDirectory(path("two"));
    list.setDirectory(path("one"));
    EXPECT_EQ(texts(list), QStringList({"a.bmp", "b.bmp"}));
}

TEST_F(FileListBoxTest, LinesAreItemHeightHighUnlessTheFontIsTaller) {
    makeFiles({"a.bmp", "b.bmp"});
    open(path());
    for (int pixels : {8, 11, 24}) {
        QFont font = list.font();
        font.setPixelSize(pixels);
        list.setFont(font);
        const int expected = std::max(13, QFontMetrics(font).height());
        EXPECT_EQ(list.lineRect(1).top(), expected) << pixels;
    }
}

TEST_F(FileListBoxTest, AFolderThatCannotBeReadGivesAnEmptyList) {
    makeFiles({"a.bmp"});
    open(path());
    list.setDirectory(path("missing"));
    EXPECT_EQ(list.count(), 0);
}

TEST_F(FileListBoxTest, ReadingAManyFilesFolderLeavesNoHourglassBehind) {
    for (int i = 0; i < 150; ++i) {
        WriteFile(path("f" + QByteArray::number(i) + ".bmp").toStdString(), {});
    }
    open(path());
    EXPECT_EQ(list.count(), 150);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace quarnel::test
