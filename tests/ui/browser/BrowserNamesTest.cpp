// SPDX-License-Identifier: MIT
// Names that are not UTF-8 in the folder and file lists: shown escaped, used as stored.
#include "tests/support/BmpWriter.h"
#include "tests/ui/browser/BrowserFixture.h"
#include "ui/Picture.h"

#include <QTest>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

class BrowserNamesNotUtf8 : public BrowserTest {};

TEST_F(BrowserNamesNotUtf8, TheFileListShowsTheNameEscapedAndPreviewsTheStoredFile) {
    makeFiles({"plain.bmp"});
    WriteFile(path("latin1_\xE9.bmp").toStdString(), WriteBmp24(40, 30, [](int, int) {
                  return TColor{0, 128, 0};
              }));
    enter(path());
    TForm_Picture form;
    form.show();
    TFileListBox* list = form.FileListBox1;
    ASSERT_EQ(texts(*list), QStringList({"latin1_\\xE9.bmp", "plain.bmp"}));

    // Chosen as a user does; a failure would show a box, which fails the test.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->lineRect(0).center());
    EXPECT_EQ(list->FileName(), path("latin1_\xE9.bmp"));
    EXPECT_EQ(form.Image->Picture().Width(), 40);
    EXPECT_EQ(form.Image->Picture().Height(), 30);
}

TEST_F(BrowserNamesNotUtf8, TheFolderListShowsTheNameEscapedAndEntersTheStoredFolder) {
    makeFolders({"caf\xE9", "plain"});
    makeFiles({"caf\xE9/inside.bmp"});
    enter(path());
    BrowserForm form;
    form.window.show();
    TDirectoryListBox& folders = *form.folders;
    const QStringList lines = texts(folders);
    ASSERT_EQ(lines.mid(lines.size() - 2), QStringList({"caf\\xE9", "plain"}));

    folders.setCurrentRow(static_cast<int>(lines.size() - 2));
    QTest::keyClick(&folders, Qt::Key_Return);
    EXPECT_EQ(CurrentFolder(), path("caf\xE9"));
    EXPECT_EQ(folders.directory(), path("caf\xE9"));
    EXPECT_EQ(texts(folders).constLast(), "caf\\xE9") << "the current folder's line";
    EXPECT_EQ(texts(*form.files), QStringList{"inside.bmp"});
    form.files->setCurrentRow(0);
    EXPECT_EQ(form.files->FileName(), path("caf\xE9/inside.bmp"));

    // Its path line leads back up.
    folders.setCurrentRow(static_cast<int>(texts(folders).size() - 2));
    QTest::keyClick(&folders, Qt::Key_Return);
    EXPECT_EQ(CurrentFolder(), path());
}

} // namespace
} // namespace quarnel::test
