// SPDX-License-Identifier: MIT
// A folder that cannot be read is said to be so, with the system's reason, in the main window and
// in the dialogs, and what was shown stays.
#include "tests/ui/dialogs/WindowCommandsFixture.h"
#include "ui/dialogs/FolderEntries.h"
#include "ui/dialogs/PictureFileDialog.h"

#include <QTreeView>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

using UnreadableFolder = WindowCommandsTest;

QByteArray Path(const TempDir& folder, const char* name) {
    return QByteArray::fromStdString((folder.Path() / name).string());
}

TEST_F(UnreadableFolder, TheFolderListSaysSoAndStaysWhereItWas) {
    form->show();
    const QByteArray before = form->DirectoryListBox1->directory();
    const QByteArray gone = Path(folder, "gone");

    form->DirectoryListBox1->setDirectory(gone);

    EXPECT_EQ(recorded.boxes, QStringList{"Quarnel: Cannot read folder " + QString::fromUtf8(gone) +
                                          ". No such file or directory."});
    EXPECT_EQ(form->DirectoryListBox1->directory(), before);
    EXPECT_EQ(form->FileListBox1->count(), 4);
}

TEST_F(UnreadableFolder, TheDialogSaysSoAndGoesBackToTheFolderItCameFrom) {
    TPictureFileDialog dialog(&*form, TPictureFileDialog::Mode::Open,
                              QStringLiteral("Bitmaps (*.bmp)|*.bmp"));
    const QByteArray start = Path(folder, "");
    dialog.setFolder(start);
    const QByteArray plain = Path(folder, "a.bmp");

    dialog.setFolder(plain + "/");

    EXPECT_EQ(recorded.boxes, QStringList{"Quarnel: Cannot read folder " +
                                          QString::fromUtf8(plain) + ". Not a directory."});
    EXPECT_EQ(dialog.folder(), QByteArray(start).chopped(1));
    EXPECT_EQ(dialog.findChild<QTreeView*>()->model()->rowCount(), 4);
}

} // namespace
} // namespace quarnel::test
