// SPDX-License-Identifier: MIT
// The main window's commands driven through the real window: the file list, the open and save
// dialogs, drops and help, with every failure reported in the box and the cursor an arrow again.
#include "imaging/Conversion.h"
#include "imaging/jpeg/JPEGImage.h"
#include "platform/HelpManager.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/IconWriter.h"
#include "tests/support/MetafileWriter.h"
#include "tests/ui/dialogs/DialogFixtures.h"
#include "tests/ui/dialogs/WindowCommandsFixture.h"
#include "ui/Picture.h"
#include "ui/Propos.h"
#include "ui/dialogs/FailureHandler.h"
#include "ui/dialogs/PictureDialogs.h"

#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

TEST_F(WindowCommandsTest, EachFileSelectedInTheListIsPreviewedAndABrokenOneReported) {
    TFileListBox* list = form->FileListBox1;
    list->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->lineRect(0).center());
    EXPECT_EQ(previewSize(), QSize(40, 30));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(previewSize(), QSize(20, 24));
    QTest::keyClick(list, Qt::Key_Down);
    // c.bmp is no bitmap: reported, and b.bmp stays.
    EXPECT_EQ(recorded.boxes, QStringList{"Quarnel: Bitmap image is not valid."});
    EXPECT_EQ(previewSize(), QSize(20, 24));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(previewSize(), QSize(8, 6));
    EXPECT_EQ(recorded.boxes.size(), 1);
}

TEST_F(WindowCommandsTest, EveryFailedLoadIsReportedAndKeepsThePreviousPicture) {
    WriteFile(Path(folder, "notes.txt"), {'x'});
    WriteFile(Path(folder, "noextension"), PatternBmp(4, 4));
    const struct {
        QByteArray path;
        QString box;
    } cases[] = {
        {Path(folder, "notes.txt"), "Unknown picture file extension (.txt)"},
        {Path(folder, "noextension"), "Unknown picture file extension (.)"},
        {Path(folder, "missing.bmp"),
         "Cannot open file " + Path(folder, "missing.bmp") + ". No such file or directory."},
        {"relative/missing.BMP",
         "Cannot open file relative/missing.BMP. No such file or directory."},
        {Path(folder, "c.bmp"), "Bitmap image is not valid."},
        {QByteArray(), "Unknown picture file extension (.)"},
    };
    load(Path(folder, "a.bmp"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        recorded.boxes.clear();
        // Whatever cursor was set before, the arrow follows.
        QApplication::setOverrideCursor(Qt::CrossCursor);
        load(c.path);
        EXPECT_EQ(recorded.boxes, QStringList{"Quarnel: " + c.box});
        EXPECT_EQ(previewSize(), QSize(40, 30));
        EXPECT_EQ(previewClass(), &TBitmap::Class);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(WindowCommandsTest, AJpegIsTurnedIntoABitmapOrKeptAsFarAsItDecoded) {
    WriteFile(Path(folder, "photo.jpg"), PatternJpeg(32, 16));
    WriteFile(Path(folder, "empty.jpg"), {});
    WriteFile(Path(folder, "undecodable.jpeg"), UndecodableJpeg());
    load(Path(folder, "photo.jpg"));
    EXPECT_TRUE(recorded.boxes.isEmpty());
    EXPECT_EQ(previewClass(), &TBitmap::Class);
    EXPECT_EQ(previewSize(), QSize(32, 16));
    for (const char* name : {"empty.jpg", "undecodable.jpeg"}) {
        SCOPED_TRACE(name);
        load(Path(folder, "a.bmp"));
        recorded.boxes.clear();
        load(Path(folder, name));
        ASSERT_EQ(recorded.boxes.size(), 1);
        EXPECT_TRUE(recorded.boxes[0].startsWith("Quarnel: JPEG error #"))
            << recorded.boxes[0].toStdString();
        EXPECT_TRUE(recorded.boxes[0].endsWith('.'));
        if (QString::fromUtf8(name) == "empty.jpg") {
            EXPECT_EQ(recorded.boxes[0], "Quarnel: JPEG error #41.");
        }
        // The previous picture is gone: the JPEG image stays, drawn without a further error.
        EXPECT_EQ(previewClass(), &TJPEGImage::Class);
        form->Image->grab();
        QApplication::processEvents();
        EXPECT_EQ(recorded.boxes.size(), 1);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(WindowCommandsTest, TheSavedJpegIsTheCommandLinesFileByteForByte) {
    load(Path(folder, "a.bmp"));
    save(QStringLiteral("saved"));
    EXPECT_TRUE(recorded.boxes.isEmpty());
    const std::string expected = folder.File("expected.jpg");
    ConvertBmpToJpeg(folder.File("a.bmp"), expected);
    EXPECT_EQ(ReadFile(folder.File("saved.jpg")), ReadFile(expected));
    // A Bitmap stays in the preview.
    EXPECT_EQ(previewSize(), QSize(40, 30));
}

TEST_F(WindowCommandsTest, TheNameIsCompletedByTheChosenFilterAndProposedNextTime) {
    std::filesystem::create_directory(folder.Path() / "fotos.jpg");
    const struct {
        const char* typed;
        int filterRow;
        const char* written;
    } cases[] = {
        {"foto", 0, "foto.jpg"},
        {"foto.JPG", 0, "foto.JPG.jpg"},
        {"foto.jpeg", 0, "foto.jpeg.jpg"},
        {"foto.jpg", 0, "foto.jpg"},
        {"foto.jpg", 1, "foto.jpg.jpeg"},
        {"foto", 1, "foto.jpeg"},
        {"foto.jpeg", 1, "foto.jpeg"},
        {"foto.JPEG", 1, "foto.JPEG.jpeg"},
        // Found in the folder's name: no extension at all.
        {"fotos.jpg/foto", 0, "fotos.jpg/foto"},
    };
    load(Path(folder, "d.bmp"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString written = Path(folder, c.written);
        save(QString::fromUtf8(c.typed), c.filterRow);
        EXPECT_TRUE(QFileInfo(written).isFile());
        EXPECT_GT(QFileInfo(written).size(), 0);
        EXPECT_EQ(form->SavePictureDlg->FileName, written);
        EXPECT_EQ(form->SavePictureDlg->FilterIndex, c.filterRow + 1);
        QFile::remove(written);
    }
    EXPECT_TRUE(recorded.boxes.isEmpty());
}

// The colour of a pixel of a saved JPEG, decoded.
TColor SavedPixel(const std::string& path, int x, int y) {
    TJPEGImage jpeg;
    jpeg.LoadJpegFile(path);
    const TBitmap& bitmap = jpeg.DecodedBitmap();
    const std::uint8_t* bgr = bitmap.ScanLine(y) + 3 * x;
    return {bgr[2], bgr[1], bgr[0]};
}

// Within a JPEG's rounding of the colour.
bool Near(TColor a, TColor b) {
    return std::abs(a.Red - b.Red) < 12 && std::abs(a.Green - b.Green) < 12 &&
           std::abs(a.Blue - b.Blue) < 12;
}

TEST_F(WindowCommandsTest, WithNothingToSaveNoFileIsTouched) {
    WriteFile(Path(folder, "empty.jpg"), {});
    const std::vector<std::uint8_t> old{'o', 'l', 'd'};
    // Nothing loaded, after the picture was closed, after a zero-byte JPEG (reported on loading).
    for (const char* name : {"", "a.bmp", "empty.jpg"}) {
        SCOPED_TRACE(name);
        form->Image->Picture().Assign(nullptr);
        if (*name != '\0') {
            open(QString::fromUtf8(name));
        }
        if (QString::fromUtf8(name) == "a.bmp") {
            QTest::mouseClick(form->SpeedButton_Clear, Qt::LeftButton);
        }
        const TGraphicClass* shown = previewClass();
        WriteFile(folder.File("out.jpg"), old);
        recorded.boxes.clear();
        save(QStringLiteral("out"));
        EXPECT_EQ(recorded.boxes, QStringList{"Quarnel: Não há imagem para guardar."});
        EXPECT_EQ(ReadFile(folder.File("out.jpg")), old);
        EXPECT_EQ(previewClass(), shown);
    }
}

// An icon or a metafile is saved as the preview shows it, on white, and stays in the preview.
TEST_F(WindowCommandsTest, AnIconOrAMetafileIsSavedAsShown) {
    // Left half opaque blue, right half transparent.
    WriteFile(Path(folder, "icon.ico"),
              WriteIcon({WriteIconDib(DibImage(
                  16, 16, 32, [](int x, int) { return x < 8 ? 0xFF0000FFu : 0x00FF0000u; }))}));
    WmfLayout layout; // 1000 x 500 units at 1000 an inch
    layout.Records = {
        // A solid red brush, selected, then the left half filled.
        {0x02FC, RecordParams().U16(0).Color(255, 0, 0).U16(0), std::nullopt},
        {0x012D, RecordParams().U16(0), std::nullopt},
        {0x041B, RecordParams().I16(500).I16(500).I16(0).I16(0), std::nullopt},
    };
    WriteFile(Path(folder, "drawing.wmf"), WriteWmf(layout));
    const struct {
        const char* Name;
        TColor Left, Right;
    } cases[] = {{"icon.ico", {0, 0, 255}, {255, 255, 255}},
                 {"drawing.wmf", {255, 0, 0}, {255, 255, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        open(QString::fromUtf8(c.Name));
        const TGraphicClass* shown = previewClass();
        const QSize size = previewSize();
        recorded.boxes.clear();
        save(QStringLiteral("shown"));
        EXPECT_TRUE(recorded.boxes.isEmpty()) << recorded.boxes.join(' ').toStdString();
        EXPECT_EQ(previewClass(), shown);
        TJPEGImage saved;
        saved.LoadJpegFile(folder.File("shown.jpg"));
        EXPECT_EQ(QSize(saved.Width(), saved.Height()), size);
        const int y = size.height() / 2;
        EXPECT_TRUE(Near(SavedPixel(folder.File("shown.jpg"), size.width() / 4, y), c.Left));
        EXPECT_TRUE(Near(SavedPixel(folder.File("shown.jpg"), size.width() * 3 / 4, y), c.Right));
    }
}

TEST_F(WindowCommandsTest, AnOpenedJpegIsDecodedThenEncodedAgain) {
    WriteFile(Path(folder, "photo.jpg"), PatternJpeg(24, 8));
    open(QStringLiteral("photo.jpg"));
    save(QStringLiteral("again"));
    TJPEGImage again;
    again.LoadJpegFile(folder.File("again.jpg"));
    EXPECT_EQ(again.Width(), 24);
    EXPECT_EQ(again.Height(), 8);
    EXPECT_EQ(previewSize(), QSize(24, 8));
}

TEST_F(WindowCommandsTest, FailedSavesAreReportedWithTheCompletedName) {
    load(Path(folder, "a.bmp"));
    save(Path(folder, "no/such/folder/out"));
    EXPECT_EQ(recorded.boxes,
              QStringList{"Quarnel: Cannot create file " + Path(folder, "no/such/folder/out.jpg") +
                          ". No such file or directory."});
    EXPECT_FALSE(QFileInfo::exists(Path(folder, "no")));
    EXPECT_EQ(previewSize(), QSize(40, 30));

    // Wider than the encoder takes: the file stays empty.
    WriteFile(Path(folder, "wide.bmp"), PatternBmp(65501, 1));
    load(Path(folder, "wide.bmp"));
    recorded.boxes.clear();
    save(QStringLiteral("wide"));
    ASSERT_EQ(recorded.boxes.size(), 1);
    EXPECT_TRUE(recorded.boxes[0].startsWith("Quarnel: JPEG error #"))
        << recorded.boxes[0].toStdString();
    EXPECT_EQ(QFileInfo(Path(folder, "wide.jpg")).size(), 0);
    EXPECT_EQ(previewSize(), QSize(65501, 1));
}

TEST_F(WindowCommandsTest, TheOpenCommandAlwaysOffersBmpFilesAndLoadsTheTypedName) {
    form->OpenPictureDialog1->Filter = QStringLiteral("Outros|*.txt");
    WhenModal<TPictureFileDialog>([](TPictureFileDialog* dialog) {
        EXPECT_EQ(FilterCaptions(dialog), QStringList{"Ficheiros BMP (*.bmp)"});
        dialog->reject();
    });
    QTest::mouseClick(form->SpeedButton_Ouvrir, Qt::LeftButton);
    EXPECT_EQ(form->Image->Picture().Graphic(), nullptr);

    open(QStringLiteral("b.bmp"));
    EXPECT_EQ(previewSize(), QSize(20, 24));
    open(QStringLiteral("missing.bmp"));
    open(QStringLiteral("noextension"));
    EXPECT_EQ(recorded.boxes,
              (QStringList{"Quarnel: Cannot open file " + Path(folder, "missing.bmp") +
                               ". No such file or directory.",
                           "Quarnel: Unknown picture file extension (.)"}));
    EXPECT_EQ(previewSize(), QSize(20, 24));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WindowCommandsTest, CancellingEitherDialogChangesNothing) {
    load(Path(folder, "a.bmp"));
    for (QWidget* button : {static_cast<QWidget*>(form->SpeedButton_Ouvrir),
                            static_cast<QWidget*>(form->SpeedButton_Enreg)}) {
        WhenModal<TPictureFileDialog>([](TPictureFileDialog* dialog) { dialog->reject(); });
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(previewSize(), QSize(40, 30));
    EXPECT_TRUE(form->SavePictureDlg->FileName.isEmpty());
    EXPECT_EQ(QDir(Path(folder, "")).entryList(QDir::Files).size(), 4);
}

TEST_F(WindowCommandsTest, ADroppedFileIsLoadedAsTheOpenCommandDoes) {
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("https://example.org/x.bmp")),
                  QUrl::fromLocalFile(Path(folder, "b.bmp")),
                  QUrl::fromLocalFile(Path(folder, "a.bmp"))});
    EXPECT_TRUE(form->acceptDrops());
    const QPoint at = form->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form->window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form->window(), &drop);
    EXPECT_EQ(previewSize(), QSize(20, 24));

    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/x.bmp"))});
    QDragEnterEvent refused(at, Qt::CopyAction, &remote, Qt::LeftButton, {});
    QApplication::sendEvent(form->window(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    // A dropped file that fails is reported like any other load.
    data.setUrls({QUrl::fromLocalFile(Path(folder, "c.bmp"))});
    QDragEnterEvent again(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form->window(), &again);
    QDropEvent broken(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form->window(), &broken);
    EXPECT_EQ(recorded.boxes, QStringList{"Quarnel: Bitmap image is not valid."});
    EXPECT_EQ(previewSize(), QSize(20, 24));
}

TEST_F(WindowCommandsTest, BothHelpHandlersOpenTheHelpFileAtItsContents) {
    const auto owner = reinterpret_cast<std::uintptr_t>(&*form);
    const quarnel::platform::HelpRequest expected{"quarnel.hlp", quarnel::platform::HELP_FINDER, 0,
                                                  owner};
    form->AideSaltera1->trigger();
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests.back(), expected);
    EXPECT_EQ(help.manager.HelpFile(), "quarnel.hlp");
    help.manager.SetHelpFile("QUARNEL.HLP");
    form->HelpClick();
    ASSERT_EQ(help.requests.size(), 2u);
    EXPECT_EQ(help.requests.back(), expected);
}

TEST_F(WindowCommandsTest, EachAboutUseShowsABoxOfItsOwn) {
    std::vector<QWidget*> boxes;
    for (int use = 0; use < 2; ++use) {
        WhenModal<TForm_Propos>([&boxes](TForm_Propos* box) {
            boxes.push_back(box);
            EXPECT_FALSE(box->SplashMode);
            box->close();
        });
        form->Apropos1->trigger();
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0], boxes[1]);
}

} // namespace
} // namespace quarnel::test
