// SPDX-License-Identifier: MIT
// The open and save dialogs shown for real and filled as a user would: filters matched without
// regard to case, name and filter kept only from confirmed uses, no questions, placement.
#include "tests/ui/dialogs/DialogFixtures.h"
#include "ui/dialogs/PictureDialogs.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTreeView>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

const QString kBmpFilter = QStringLiteral("Ficheiros BMP (*.bmp)|*.BMP");
const QString kJpegFilter =
    QStringLiteral("Ficheiro de imagem JPEG (*.jpg)|*.jpg|Ficheiro de imagem JPEG (*.jpeg)|*.jpeg");

class PictureDialogTest : public ::testing::Test {
protected:
    PictureDialogTest() {
        for (const char* name : {"a.bmp", "B.BMP", "c.Bmp", "d.txt", "e.jpg", "f.JPG", "g.jpeg"}) {
            WriteFile(Path(folder, name), {});
        }
    }

    TempDir folder;
};

TEST_F(PictureDialogTest, ListsTheMaskInEitherCaseUnderTheFiltersOwnCaption) {
    TOpenPictureDialog dialog;
    dialog.Filter = kBmpFilter;
    dialog.FileName = Path(folder, "a.bmp");
    WhenModal<TPictureFileDialog>([](TPictureFileDialog* shown) {
        EXPECT_EQ(FilterCaptions(shown), QStringList{"Ficheiros BMP (*.bmp)"});
        EXPECT_EQ(ListedNames(shown), (QStringList{"B.BMP", "a.bmp", "c.Bmp"}));
        shown->reject();
    });
    EXPECT_FALSE(dialog.Execute());
}

TEST_F(PictureDialogTest, EachSaveFilterListsItsOwnExtensionInEitherCase) {
    TSavePictureDialog dialog;
    dialog.Filter = kJpegFilter;
    dialog.FileName = Path(folder, "x");
    WhenModal<TPictureFileDialog>([](TPictureFileDialog* shown) {
        EXPECT_EQ(FilterCaptions(shown), (QStringList{"Ficheiro de imagem JPEG (*.jpg)",
                                                      "Ficheiro de imagem JPEG (*.jpeg)"}));
        EXPECT_EQ(SelectedFilterRow(shown), 0);
        EXPECT_EQ(ListedNames(shown), (QStringList{"e.jpg", "f.JPG"}));
        ChooseFilterRow(shown, 1);
        EXPECT_EQ(ListedNames(shown), QStringList{"g.jpeg"});
        shown->reject();
    });
    EXPECT_FALSE(dialog.Execute());
}

TEST_F(PictureDialogTest, AConfirmedUseKeepsTheFullNameAndFilterForTheNextUse) {
    TSavePictureDialog dialog;
    dialog.Filter = kJpegFilter;
    dialog.FileName = Path(folder, "start");
    WhenModal<TPictureFileDialog>([](TPictureFileDialog* shown) {
        ChooseFilterRow(shown, 1);
        TypeAndAccept(shown, QStringLiteral("foto"));
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, Path(folder, "foto"));
    EXPECT_EQ(dialog.FilterIndex, 2);

    // What the caller stores back is what the next use proposes.
    dialog.FileName = Path(folder, "foto.jpeg");
    WhenModal<TPictureFileDialog>([this](TPictureFileDialog* shown) {
        EXPECT_EQ(shown->folder(), QByteArray::fromStdString(folder.Path().string()));
        EXPECT_EQ(shown->findChild<QLineEdit*>(QStringLiteral("name"))->text(),
                  QStringLiteral("foto.jpeg"));
        EXPECT_EQ(SelectedFilterRow(shown), 1);
        TypeAndAccept(shown, QStringLiteral("foto.jpeg"));
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, Path(folder, "foto.jpeg"));
    EXPECT_EQ(dialog.FilterIndex, 2);
}

TEST_F(PictureDialogTest, ANameConfirmedInAMissingFolderIsProposedWhereItWas) {
    const QString missing = Path(folder, "missing/foto.jpg");
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        TSavePictureDialog saveDialog;
        TOpenPictureDialog openDialog;
        TOpenPictureDialog& dialog = save ? saveDialog : openDialog;
        dialog.Filter = kJpegFilter;
        dialog.FileName = Path(folder, "e.jpg");
        WhenModal<TPictureFileDialog>(
            [&missing](TPictureFileDialog* shown) { TypeAndAccept(shown, missing); });
        ASSERT_TRUE(dialog.Execute());
        ASSERT_EQ(dialog.FileName, missing);

        // Confirming the proposed name as it stands names the same file again.
        WhenModal<TPictureFileDialog>(
            [](TPictureFileDialog* shown) { TypeAndAccept(shown, QString()); });
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.FileName, missing);
    }
}

TEST_F(PictureDialogTest, ACancelledUseChangesNeitherNameNorFilter) {
    const TempDir other;
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        TSavePictureDialog saveDialog;
        TOpenPictureDialog openDialog;
        TOpenPictureDialog& dialog = save ? saveDialog : openDialog;
        dialog.Filter = kJpegFilter;
        dialog.FileName = Path(folder, "e.jpg");
        WhenModal<TPictureFileDialog>([&other](TPictureFileDialog* shown) {
            shown->setFolder(QByteArray::fromStdString(other.Path().string()));
            ChooseFilterRow(shown, 1);
            shown->findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("typed"));
            shown->reject();
        });
        EXPECT_FALSE(dialog.Execute());
        EXPECT_EQ(dialog.FileName, Path(folder, "e.jpg"));
        EXPECT_EQ(dialog.FilterIndex, 1);
    }
}

TEST_F(PictureDialogTest, TheSaveDialogReplacesAnExistingFileWithoutAQuestion) {
    TSavePictureDialog dialog;
    dialog.Filter = kJpegFilter;
    dialog.FileName = Path(folder, "x");
    WhenModal<TPictureFileDialog>([](TPictureFileDialog* shown) {
        TypeAndAccept(shown, QStringLiteral("e.jpg"));
        // A question would be a modal box of its own, still open now.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "asked: " << box->text().toStdString();
            box->reject();
            shown->reject();
        }
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, Path(folder, "e.jpg"));
}

TEST_F(PictureDialogTest, TheOpenDialogAcceptsTypedNamesOfMissingFilesAsTheyAre) {
    for (const char* name : {"missing.bmp", "noextension"}) {
        SCOPED_TRACE(name);
        TOpenPictureDialog dialog;
        dialog.Filter = kBmpFilter;
        dialog.FileName = Path(folder, "a.bmp");
        WhenModal<TPictureFileDialog>(
            [name](TPictureFileDialog* shown) { TypeAndAccept(shown, QString::fromUtf8(name)); });
        ASSERT_TRUE(dialog.Execute());
        // No extension of the dialog's own either.
        EXPECT_EQ(dialog.FileName, Path(folder, name));
    }
}

TEST_F(PictureDialogTest, TheDefaultSizeShowsEveryColumnOfTheDetailViewWithItsTexts) {
    ASSERT_TRUE(QDir(Path(folder, "")).mkdir(QStringLiteral("folder")));
    WriteFile(Path(folder, "h.jpg"), std::vector<std::uint8_t>(1000));
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        TSavePictureDialog saveDialog;
        TOpenPictureDialog openDialog;
        TOpenPictureDialog& dialog = save ? saveDialog : openDialog;
        dialog.Filter = save ? kJpegFilter : kBmpFilter;
        dialog.FileName = Path(folder, "x");
        WhenModal<TPictureFileDialog>([](TPictureFileDialog* shown) {
            ListedNames(shown);
            const QAbstractItemView* details = shown->findChild<QTreeView*>(QStringLiteral("view"));
            ASSERT_TRUE(details->isVisible());
            const QHeaderView* header = static_cast<const QTreeView*>(details)->header();
            ASSERT_EQ(header->count(), 4);
            for (int column = 0; column < header->count(); ++column) {
                SCOPED_TRACE(
                    header->model()->headerData(column, Qt::Horizontal).toString().toStdString());
                const int size = header->sectionSize(column);
                EXPECT_LE(header->sectionViewportPosition(column) + size,
                          details->viewport()->width())
                    << "in view";
                EXPECT_GE(size, header->sectionSizeHint(column)) << "its title";
                EXPECT_GE(size, details->sizeHintForColumn(column)) << "its entries";
            }
            shown->reject();
        });
        EXPECT_FALSE(dialog.Execute());
    }
}

TEST(PictureDialogPlacementTest, CentredAcrossAndAThirdDown) {
    EXPECT_EQ(PictureDialogPosition({0, 0, 1024, 768}, {600, 300}), QPoint(212, 156));
    EXPECT_EQ(PictureDialogPosition({1920, 100, 1280, 1024}, {601, 401}), QPoint(2259, 307));
    // A dialog larger than the monitor starts above and left of it.
    EXPECT_EQ(PictureDialogPosition({0, 0, 640, 480}, {800, 600}), QPoint(-80, -40));
}

TEST_F(PictureDialogTest, ShowsAtItsPlaceOnTheActiveWindowsMonitor) {
    TOpenPictureDialog dialog;
    dialog.Filter = kBmpFilter;
    WhenModal<TPictureFileDialog>([](TPictureFileDialog* shown) {
        const QRect monitor = shown->screen()->geometry();
        EXPECT_EQ(shown->frameGeometry().topLeft(),
                  PictureDialogPosition(monitor, shown->frameGeometry().size()));
        shown->reject();
    });
    EXPECT_FALSE(dialog.Execute());
}

} // namespace
} // namespace quarnel::test
