// SPDX-License-Identifier: MIT
// Folders and files that could keep the window waiting: the dialogs type their entries by name
// and never read them, and a FIFO named like a picture is refused like a file that cannot be
// opened. The window goes on working after each.
#include "tests/support/KeptCurrentFolder.h"
#include "tests/ui/dialogs/DialogFixtures.h"
#include "ui/Picture.h"
#include "ui/dialogs/FolderEntries.h"
#include "ui/dialogs/PictureDialogs.h"
#include "ui/dialogs/PicturePreviewPane.h"
#include "ui/dialogs/PictureView.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

class SpecialFilesTest : public ::testing::Test {
protected:
    SpecialFilesTest() {
        WriteFile(Path(folder, "good.bmp"), PatternBmp(12, 8));
        std::filesystem::current_path(folder.Path());
        form.emplace();
        form->show();
    }
    ~SpecialFilesTest() override { form.reset(); }

    // The window still loads and shows a picture.
    void expectWindowWorks() {
        bool loaded = false;
        QTimer::singleShot(0, [&] {
            form->DoLoad(Path(folder, "good.bmp"));
            loaded = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }));
        EXPECT_EQ(form->Image->Picture().Width(), 12);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    TempDir folder;
    FailureBoxes boxes;
    std::optional<TForm_Picture> form;

private:
    KeptCurrentFolder currentFolder_;
};

// The content of a PNG file, which nothing in its name says.
const std::vector<std::uint8_t> kPngContent{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0};

TEST_F(SpecialFilesTest, TheDialogsTypeEntriesByTheirNamesAlone) {
    WriteFile(Path(folder, "noextension"), kPngContent);
    std::filesystem::create_directory(folder.Path() / "sub");
    TOpenPictureDialog dialog;
    dialog.Filter = QStringLiteral("Todos|*");
    dialog.FileName = Path(folder, "good.bmp");
    WhenModal<TPictureFileDialog>([](TPictureFileDialog* shown) {
        std::map<QString, QString> types;
        const QAbstractItemModel* entries = shown->findChild<QTreeView*>()->model();
        for (int row = 0; row < entries->rowCount(); ++row) {
            types[entries->index(row, 0).data().toString()] =
                entries->index(row, TFolderEntries::TypeColumn).data().toString();
        }
        EXPECT_FALSE(types["noextension"].contains(QStringLiteral("PNG")))
            << types["noextension"].toStdString();
        EXPECT_EQ(types["sub"], QStringLiteral("Folder"));
        shown->reject();
    });
    dialog.Execute();
}

// /proc/kmsg blocks whoever reads it until the kernel logs something; only root may open it.
bool CanOpenKernelLog() {
    const int fd = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

TEST_F(SpecialFilesTest, TypingProcIntoTheOpenDialogsNameBoxNeverBlocks) {
    if (!CanOpenKernelLog()) {
        GTEST_SKIP() << "/proc/kmsg cannot be opened here";
    }
    const AbortUnlessDoneWithin guard(60, "the open dialog showing /proc");
    WhenModal<TPictureFileDialog>([](TPictureFileDialog* shown) {
        auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("name"));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("/proc/"));
        // Confirmed, the folder is listed by the time Enter returns.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(shown->folder(), "/proc");
        EXPECT_TRUE(ListedNames(shown).contains(QStringLiteral("self")));
        shown->reject();
    });
    QTest::mouseClick(form->SpeedButton_Ouvrir, Qt::LeftButton);
    EXPECT_TRUE(boxes.take().isEmpty());
    expectWindowWorks();
}

TEST_F(SpecialFilesTest, TheSaveDialogReopenedOnProcAfterAFailedSaveNeverBlocks) {
    if (!CanOpenKernelLog()) {
        GTEST_SKIP() << "/proc/kmsg cannot be opened here";
    }
    const AbortUnlessDoneWithin guard(60, "the save dialog showing /proc");
    expectWindowWorks(); // a picture to save
    WhenModal<TPictureFileDialog>(
        [](TPictureFileDialog* shown) { TypeAndAccept(shown, QStringLiteral("/proc/version")); });
    QTest::mouseClick(form->SpeedButton_Enreg, Qt::LeftButton);
    EXPECT_EQ(boxes.take(),
              QStringList{"Cannot create file /proc/version.jpg. No such file or directory."});

    WhenModal<TPictureFileDialog>([](TPictureFileDialog* shown) {
        EXPECT_EQ(shown->folder(), "/proc");
        EXPECT_TRUE(ListedNames(shown).contains(QStringLiteral("self")));
        shown->reject();
    });
    QTest::mouseClick(form->SpeedButton_Enreg, Qt::LeftButton);
    expectWindowWorks();
}

TEST_F(SpecialFilesTest, AFifoNamedLikeAPictureIsRefusedWithoutWaiting) {
    const QByteArray fifo = Path(folder, "x.bmp");
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const AbortUnlessDoneWithin guard(60, "a FIFO named x.bmp");
    const QString refused = "Cannot open file " + fifo + ".";

    // Neither list shows it; named to the dialog's pane, the pane shows nothing; typed and
    // confirmed, it is refused.
    WhenModal<TPictureFileDialog>([fifo](TPictureFileDialog* shown) {
        auto* pane = shown->findChild<TPicturePreviewPane*>();
        pane->showFile(fifo);
        EXPECT_EQ(pane->caption()->text(), QStringLiteral("Picture:"));
        pane->view()->grab();
        EXPECT_EQ(pane->view()->shownText(), QStringLiteral("(None)"));
        TypeAndAccept(shown, QStringLiteral("x.bmp"));
    });
    QTest::mouseClick(form->SpeedButton_Ouvrir, Qt::LeftButton);
    EXPECT_EQ(boxes.take(), QStringList{refused});
    EXPECT_EQ(form->Image->Picture().Graphic(), nullptr);
    expectWindowWorks();
}

} // namespace
} // namespace quarnel::test
