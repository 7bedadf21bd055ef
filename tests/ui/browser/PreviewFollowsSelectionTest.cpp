// SPDX-License-Identifier: MIT
// In the main window the preview always shows the file selected in the file list, whatever keys
// the user presses there.
#include "tests/support/BmpWriter.h"
#include "tests/ui/browser/BrowserFixture.h"
#include "ui/Picture.h"

#include <QApplication>
#include <QTest>

#include <optional>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

class PreviewFollowsSelectionTest : public BrowserTest {
protected:
    PreviewFollowsSelectionTest() {
        // Each file's width tells which one the preview shows.
        for (const auto& [name, width] :
             {std::pair{"alfa2.BMP", 10}, std::pair{"Alpha.bmp", 20}, std::pair{"xray.bmp", 30}}) {
            WriteFile(path(name).toStdString(), WriteBmp24(width, 4, [](int, int) {
                          return TColor{0, 0, 255};
                      }));
        }
        enter(path());
        form.emplace();
        list()->setClock(clock.reading());
        form->show();
        QApplication::setActiveWindow(&*form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&*form));
        list()->setFocus();
    }

    TFileListBox* list() { return form->FileListBox1; }
    // The file the preview shows, told by its width.
    QByteArray previewed() const {
        switch (form->Image->Picture().Width()) {
        case 10:
            return path("alfa2.BMP");
        case 20:
            return path("Alpha.bmp");
        case 30:
            return path("xray.bmp");
        default:
            return {};
        }
    }

    std::optional<TForm_Picture> form;
};

TEST_F(PreviewFollowsSelectionTest, TypingAPrefixThatMatchesNothingKeepsBothOnTheSameFile) {
    QTest::keyClick(list(), Qt::Key_Home);
    ASSERT_EQ(previewed(), path("alfa2.BMP"));
    QTest::keyClicks(list(), "ax");
    EXPECT_EQ(list()->FileName(), path("alfa2.BMP"));
    EXPECT_EQ(previewed(), list()->FileName());

    clock.advance(kPrefixPause);
    QTest::keyClicks(list(), "x");
    EXPECT_EQ(list()->FileName(), path("xray.bmp"));
    EXPECT_EQ(previewed(), list()->FileName());
}

TEST_F(PreviewFollowsSelectionTest, CtrlSpaceKeepsTheSelectedFile) {
    QTest::keyClick(list(), Qt::Key_End);
    ASSERT_EQ(previewed(), path("xray.bmp"));
    QTest::keyClick(list(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(list()->FileName(), path("xray.bmp"));
    EXPECT_EQ(previewed(), list()->FileName());
}

} // namespace
} // namespace quarnel::test
