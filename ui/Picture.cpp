// SPDX-License-Identifier: MIT
#include "ui/Picture.h"
#include "ui/files/Messages.h"

#include "imaging/Exceptions.h"
#include "imaging/jpeg/JPEGImage.h"
#include "platform/Settings.h"
#include "ui/Propos.h"
#include "ui/browser/BrowserLinks.h"
#include "ui/dialogs/FailureHandler.h"
#include "ui/dialogs/PictureDialogs.h"
#include "ui/files/FileNames.h"
#include "ui/files/FolderListing.h"
#include "ui/render/QtCanvas.h"
#include "ui/window/FormScaling.h"
#include "ui/window/HintController.h"
#include "ui/window/MenuPresentation.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QScreen>
#include <QUrl>

namespace quarnel::ui {

TForm_Picture* Form_Picture = nullptr;

namespace {

// The window's outer size with frame, title bar and menu bar, at 96 dots per inch.
constexpr QSize kOuterSize(377, 259);

// The first local file among the dropped items; empty when there is none.
QByteArray FirstLocalFile(const QMimeData* data) {
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return LocalFileOf(url);
        }
    }
    return {};
}

} // namespace

TForm_Picture::TForm_Picture(QWidget* parent, platform::HelpManager& help)
    : QMainWindow(parent), OpenPictureDialog1(new TOpenPictureDialog(this)),
      SavePictureDlg(new TSavePictureDialog(this)), help_(help), hints_(new THintController(this)) {
    Form_Picture = this;
    UseFormFontSubstitutes();
    setupUi(this);
    OpenPictureDialog1->setObjectName(QStringLiteral("OpenPictureDialog1"));
    OpenPictureDialog1->Filter = QStringLiteral("Mapas de Bits (*.bmp)|*.bmp");
    SavePictureDlg->setObjectName(QStringLiteral("SavePictureDlg"));
    SavePictureDlg->Filter = QStringLiteral(
        "Ficheiro de imagem JPEG (*.jpg)|*.jpg|Ficheiro de imagem JPEG (*.jpeg)|*.jpeg");
    // The browsing controls are linked once they all exist with their settings.
    LinkBrowser(DriveComboBox1, DirectoryListBox1, FileListBox1, FilterComboBox1);

    connect(DirectoryListBox1, &TDirectoryListBox::unreadable, this,
            [](const QByteArray& folder, int error) {
                ShowFailure(
                    quarnel::EFOpenError(quarnel::ui::messages::CannotReadFolder(folder, error)));
            });

    for (TSpeedButton* button : ToolBar1->findChildren<TSpeedButton*>()) {
        hints_->watch(button);
    }
    menuPresentation_ = new TMenuPresentation(MainMenu1);
    connect(menuPresentation_, &TMenuPresentation::contextHelpRequested, this,
            &TForm_Picture::showContextHelp);

    const int dotsPerInch = ScaleFormForItsScreen(this);
    // The content keeps its size in a smaller window, to be scrolled, and grows with a larger one,
    // for the toolbar to span.
    ClientArea->setMinimumSize(ClientArea->size());
    ScrollBox->setWidgetResizable(true);
    resize(ClientArea->width(), MainMenu1->sizeHint().height() + ClientArea->height());
    const QSize outer(MulDiv(kOuterSize.width(), dotsPerInch, kReferenceDotsPerInch),
                      MulDiv(kOuterSize.height(), dotsPerInch, kReferenceDotsPerInch));
    move(CenteredPosition(QGuiApplication::primaryScreen()->geometry(), outer));
    DriveComboBox1->setFocus();
    FormCreate();
}

void TForm_Picture::FormCreate() {
    quarnel::platform::CreateSettingsKey();
    setAcceptDrops(true);
}

void TForm_Picture::DoLoad(const QByteArray& fileName) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The arrow again however the load ends, not whatever was shown before.
    const auto arrow = qScopeGuard([] {
        while (QApplication::overrideCursor() != nullptr) {
            QApplication::restoreOverrideCursor();
        }
    });
    quarnel::TPicture& picture = Image->Picture();
    picture.LoadFromFile(fileName.toStdString());
    if (auto* jpeg = dynamic_cast<quarnel::TJPEGImage*>(picture.Graphic())) {
        quarnel::TBitmap decoded;
        jpeg->CopyToBitmap(decoded);
        picture.Bitmap().Assign(decoded);
    }
}

void TForm_Picture::B_ParcourirClick() {
    OpenPictureDialog1->Filter = QStringLiteral("Ficheiros BMP (*.bmp)|*.BMP");
    if (OpenPictureDialog1->Execute(this)) {
        DoLoad(OpenPictureDialog1->FileName);
    }
}

void TForm_Picture::Button2Click() {
    // Released in every case.
    const auto jpeg = std::make_unique<quarnel::TJPEGImage>();
    if (!SavePictureDlg->Execute(this)) {
        return;
    }
    // The extension the chosen filter lists, unless the name holds it anywhere already.
    QByteArray fileName = SavePictureDlg->FileName;
    const QByteArray extension = SavePictureDlg->FilterIndex == 2 ? ".jpeg" : ".jpg";
    if (!fileName.contains(extension)) {
        fileName += extension;
    }
    SavePictureDlg->FileName = fileName;
    jpeg->AssignBitmap(pictureToSave());
    jpeg->SaveJpegFile(fileName.toStdString());
}

// The preview's picture as a save encodes it: a Bitmap as it is, an icon or a metafile drawn as
// the preview shows it, on white; the preview keeps it. With nothing to save (no picture, or a
// JPEG that could not be decoded) no file is touched.
quarnel::TBitmap TForm_Picture::pictureToSave() {
    quarnel::TGraphic* graphic = Image->Picture().Graphic();
    if (graphic == nullptr || graphic->Empty() ||
        dynamic_cast<quarnel::TJPEGImage*>(graphic) != nullptr) {
        throw quarnel::EInvalidGraphic(quarnel::ui::messages::kNothingToSave);
    }
    if (const auto* bitmap = dynamic_cast<const quarnel::TBitmap*>(graphic)) {
        return *bitmap;
    }
    return RenderOnWhite(*graphic);
}

void TForm_Picture::SpeedButton_ClearClick() {
    Image->Picture().Assign(nullptr);
}

void TForm_Picture::SpeedButton_ShutDownClick() {
    Form_Picture->close();
}

void TForm_Picture::HelpClick() {
    SpeedButton_HelpClick();
}

void TForm_Picture::SpeedButton_HelpClick() {
    help_.SetHelpFile("quarnel.hlp");
    help_.HelpCommand(quarnel::platform::HELP_FINDER, 0, reinterpret_cast<std::uintptr_t>(this));
}

void TForm_Picture::SpeedButton_PictureClick() {
    // Each box stays, hidden once closed, as long as the main window.
    auto* box = new TForm_Propos(this);
    box->exec();
}

void TForm_Picture::FileListBox1DblClick() {
    DoLoad(FileListBox1->FileName());
}

void TForm_Picture::dragEnterEvent(QDragEnterEvent* event) {
    if (!FirstLocalFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TForm_Picture::dropEvent(QDropEvent* event) {
    const QByteArray fileName = FirstLocalFile(event->mimeData());
    if (!fileName.isEmpty()) {
        event->acceptProposedAction();
        DoLoad(fileName);
    }
}

void TForm_Picture::showContextHelp(int context) {
    help_.HelpCommand(quarnel::platform::HELP_CONTEXT, static_cast<std::uintptr_t>(context),
                      reinterpret_cast<std::uintptr_t>(this));
}

} // namespace quarnel::ui
