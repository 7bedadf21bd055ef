// SPDX-License-Identifier: MIT
// Names in the picture dialogs: a typed name is one name, quotes, blanks and all; names that are
// not UTF-8 are shown escaped and used as the file system stores them.
#include "imaging/Conversion.h"
#include "tests/platform/ScopedEnvironment.h"
#include "tests/ui/dialogs/WindowCommandsFixture.h"
#include "ui/dialogs/FolderEntries.h"
#include "ui/dialogs/PictureDialogs.h"
#include "ui/dialogs/PictureFileDialog.h"
#include "ui/dialogs/PicturePreviewPane.h"
#include "ui/files/FileNames.h"
#include "ui/files/FolderListing.h"
#include "ui/files/ShownNames.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

// The names in the folder, sorted.
QByteArrayList NamesIn(const QByteArray& folder) {
    ui::ListingFilter everything;
    everything.folders = everything.others = everything.hidden = true;
    everything.files = ui::NamePatterns(QStringLiteral("*"));
    QByteArrayList names;
    for (const ui::FolderEntry& entry : ui::ListFolder(folder, everything)) {
        names.append(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class TypedNames : public WindowCommandsTest {
protected:
    TypedNames() { load(Path(folder, "a.bmp")); }

    const QByteArrayList before = NamesIn(Path(folder, ""));
};

TEST_F(TypedNames, TheSaveDialogTakesTheTypedNameAsOneName) {
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        {R"(say "hi" now)", R"(say "hi" now.jpg)"},
        {"  foto", "  foto.jpg"},
        {"foto  ", "foto  .jpg"},
        {R"(")", R"(".jpg)"},
        {R"("a" "b")", R"("a" "b".jpg)"},
        {R"(x "d.jpg")", R"(x "d.jpg")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        save(QString::fromUtf8(c.typed));
        const QByteArray written = Path(folder, c.written);
        EXPECT_EQ(form->SavePictureDlg->FileName, written);
        QByteArrayList expected = before;
        expected.append(c.written);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(NamesIn(Path(folder, "")), expected) << "that file and no other";
        EXPECT_GT(QFileInfo(QFile::decodeName(written)).size(), 0);
        QFile::remove(QFile::decodeName(written));
    }
    EXPECT_TRUE(recorded.boxes.isEmpty()) << recorded.boxes.join(u'\n').toStdString();
}

TEST_F(TypedNames, AHomeFolderPathWithQuotesIsSavedThere) {
    const TempDir home;
    std::filesystem::create_directory(home.Path() / "pictures");
    ScopedEnvironment environment;
    environment.Set("HOME", home.Path().string());
    save(QStringLiteral(R"(~/pictures/say "hi" now)"));
    EXPECT_EQ(NamesIn(QByteArray::fromStdString(home.File("pictures"))),
              QByteArrayList{R"(say "hi" now.jpg)"});
    EXPECT_EQ(NamesIn(Path(folder, "")), before);
}

TEST_F(TypedNames, TheOpenDialogTakesTheTypedNameLiterally) {
    WriteFile(Path(folder, R"("b".bmp)"), PatternBmp(12, 10));
    open(QStringLiteral(R"("b".bmp)"));
    EXPECT_EQ(previewSize(), QSize(12, 10)) << "not b.bmp";
    open(QStringLiteral(R"( "d.bmp")"));
    EXPECT_EQ(recorded.boxes, QStringList{R"(Quarnel: Unknown picture file extension (.bmp"))"});
    EXPECT_EQ(previewSize(), QSize(12, 10)) << "not d.bmp";
}

TEST(NamedPath, TakesTheTextLiterallyUnlessItIsHowOneStoredNameShows) {
    const TempDir temp;
    const QByteArray folder = QByteArray::fromStdString(temp.Path().string());
    for (const char* name : {"latin1_\xE9.bmp", "x\xE8.jpg", "x\xE9.jpg", "lit\\xE9"}) {
        WriteFile(JoinPath(folder, name), {});
    }
    std::filesystem::create_directory(temp.Path() / "caf\xE9");
    const std::string home = temp.File("caf\xE9");
    ScopedEnvironment environment;
    environment.Set("HOME", home);
    const struct {
        const char* what;
        QString text;
        std::optional<QByteArray> named; // relative to the folder unless absolute
    } cases[] = {
        {"a new name", QStringLiteral("new.jpg"), "new.jpg"},
        {"blanks and quotes", QStringLiteral(R"( "a" b )"), R"( "a" b )"},
        {"escaped", QStringLiteral("latin1_\\xE9.bmp"), "latin1_\xE9.bmp"},
        {"as Qt decodes it", QStringLiteral("latin1_\uFFFD.bmp"), "latin1_\xE9.bmp"},
        {"escaped, in a folder", QStringLiteral("caf\\xE9/x.jpg"), "caf\xE9/x.jpg"},
        {"an escape of no stored name", QStringLiteral("new\\xE9"), "new\\xE9"},
        {"a stored name with a backslash", QStringLiteral("lit\\xE9"), "lit\\xE9"},
        {"shown as two files", QStringLiteral("x\uFFFD.jpg"), std::nullopt},
        {"each shown as itself", QStringLiteral("x\\xE8.jpg"), "x\xE8.jpg"},
        {"absolute", QString::fromUtf8(folder) + QStringLiteral("/caf\\xE9"), "caf\xE9"},
        {"the home folder", QStringLiteral("~/y.jpg"), "caf\xE9/y.jpg"},
        {"a folder, as typed", QStringLiteral("caf\\xE9/"), "caf\xE9/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QByteArray> named = NamedPath(folder, c.text);
        if (!c.named) {
            EXPECT_FALSE(named.has_value());
        } else {
            ASSERT_TRUE(named.has_value());
            EXPECT_EQ(*named, JoinPath(folder, *c.named));
        }
    }
}

class DialogNamesNotUtf8 : public TypedNames {};

TEST_F(DialogNamesNotUtf8, TheOpenDialogListsTheNameEscapedPreviewsAndOpensTheStoredFile) {
    WriteFile(Path(folder, "latin1_\xE9.bmp"), PatternBmp(64, 48));
    WhenModal<TPictureFileDialog>([](TPictureFileDialog* shown) {
        const QString name = QStringLiteral("latin1_\\xE9.bmp");
        SelectListed(shown, name);
        EXPECT_EQ(shown->findChild<TPicturePreviewPane*>()->caption()->text(), " (64x48)");
        DoubleClickListed(shown, name);
    });
    QTest::mouseClick(form->SpeedButton_Ouvrir, Qt::LeftButton);
    EXPECT_EQ(form->OpenPictureDialog1->FileName, Path(folder, "latin1_\xE9.bmp"));
    EXPECT_EQ(previewSize(), QSize(64, 48));
    EXPECT_TRUE(recorded.boxes.isEmpty()) << recorded.boxes.join(u'\n').toStdString();
}

TEST_F(DialogNamesNotUtf8, TheEntryChosenIsTheOneOpenedWhereAnotherShowsAlike) {
    WriteFile(Path(folder, "x\\xE9.bmp"), PatternBmp(10, 10));
    WriteFile(Path(folder, "x\xE9.bmp"), PatternBmp(20, 20));
    WhenModal<TPictureFileDialog>([](TPictureFileDialog* shown) {
        auto* view = shown->findChild<QTreeView*>();
        const QAbstractItemModel* entries = view->model();
        for (int row = 0; row < entries->rowCount(); ++row) {
            const QModelIndex entry = entries->index(row, 0);
            if (entry.data(TFolderEntries::NameRole).toByteArray() == "x\xE9.bmp") {
                EXPECT_EQ(entry.data().toString(), QStringLiteral("x\\xE9.bmp"));
                const QPoint at = view->visualRect(entry).center();
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        }
        ADD_FAILURE() << "not listed";
        shown->reject();
    });
    QTest::mouseClick(form->SpeedButton_Ouvrir, Qt::LeftButton);
    EXPECT_EQ(form->OpenPictureDialog1->FileName, Path(folder, "x\xE9.bmp"));
    EXPECT_EQ(previewSize(), QSize(20, 20));
}

TEST_F(DialogNamesNotUtf8, TheSaveDialogReplacesTheStoredFileItShows) {
    WriteFile(Path(folder, "old_\xE9.jpg"), {'o', 'l', 'd'});
    const QByteArrayList names = NamesIn(Path(folder, ""));
    WhenModal<TPictureFileDialog>([](TPictureFileDialog* shown) {
        DoubleClickListed(shown, QStringLiteral("old_\\xE9.jpg"));
    });
    QTest::mouseClick(form->SpeedButton_Enreg, Qt::LeftButton);
    EXPECT_EQ(form->SavePictureDlg->FileName, Path(folder, "old_\xE9.jpg"));
    EXPECT_EQ(NamesIn(Path(folder, "")), names) << "no other file";
    const std::string expected = folder.File("expected.jpg");
    ConvertBmpToJpeg(folder.File("a.bmp"), expected);
    EXPECT_EQ(ReadFile(folder.File("old_\xE9.jpg")), ReadFile(expected));
}

TEST_F(DialogNamesNotUtf8, TheSaveDialogWritesIntoTheCurrentFolderAsStored) {
    std::filesystem::create_directory(folder.Path() / "caf\xE9");
    std::filesystem::current_path(folder.Path() / "caf\xE9");
    save(QStringLiteral("foto"));
    EXPECT_EQ(form->SavePictureDlg->FileName, Path(folder, "caf\xE9/foto.jpg"));
    EXPECT_EQ(NamesIn(Path(folder, "caf\xE9")), QByteArrayList{"foto.jpg"});

    // Proposed there next time, and confirmed as it stands.
    save(QString());
    EXPECT_EQ(form->SavePictureDlg->FileName, Path(folder, "caf\xE9/foto.jpg"));
    EXPECT_TRUE(recorded.boxes.isEmpty()) << recorded.boxes.join(u'\n').toStdString();
}

TEST_F(DialogNamesNotUtf8, ANameShownForSeveralFilesIsRefusedWithAMessage) {
    WriteFile(Path(folder, "x\xE8.jpg"), {'1'});
    WriteFile(Path(folder, "x\xE9.jpg"), {'2'});
    const QByteArrayList names = NamesIn(Path(folder, ""));
    bool stayedOpen = false;
    WhenModal<TPictureFileDialog>([&stayedOpen](TPictureFileDialog* shown) {
        QString message;
        WhenModal<QMessageBox>([&message](QMessageBox* box) {
            message = box->text();
            box->accept();
        });
        TypeAndAccept(shown, QStringLiteral("x\uFFFD.jpg"));
        EXPECT_TRUE(message.startsWith(QStringLiteral("x\uFFFD.jpg\n"))) << message.toStdString();
        stayedOpen = shown->isVisible();
        shown->reject();
    });
    QTest::mouseClick(form->SpeedButton_Enreg, Qt::LeftButton);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(NamesIn(Path(folder, "")), names);
    EXPECT_EQ(ReadFile(folder.File("x\xE9.jpg")), std::vector<std::uint8_t>{'2'});
}

TEST_F(DialogNamesNotUtf8, AFailureShowsTheNameEscaped) {
    load(Path(folder, "gone_\xE9.bmp"));
    EXPECT_EQ(recorded.boxes, QStringList{"Quarnel: Cannot open file " +
                                          QString::fromStdString(folder.File("gone_")) +
                                          "\\xE9.bmp. No such file or directory."});
}

TEST_F(DialogNamesNotUtf8, ADroppedFileIsLoadedByItsStoredName) {
    WriteFile(Path(folder, "latin1_\xE9.bmp"), PatternBmp(64, 48));
    QMimeData data;
    data.setUrls(
        {QUrl::fromEncoded("file://" + Path(folder, "latin1_\xE9.bmp").toPercentEncoding("/"))});
    const QPoint at = form->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form->window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form->window(), &drop);
    EXPECT_EQ(previewSize(), QSize(64, 48));
    EXPECT_TRUE(recorded.boxes.isEmpty()) << recorded.boxes.join(u'\n').toStdString();
}

} // namespace
} // namespace quarnel::test
