#include "ui/Picture.h"

#include "platform/HelpManager.h"
#include "platform/Settings.h"
#include "ui/Propos.h"
#include "ui/controls/Artwork.h"
#include "ui/controls/FormScaling.h"
#include "ui/controls/HintController.h"
#include "ui/controls/MenuPresentation.h"
#include "ui/controls/PictureDialogs.h"
#include "ui/controls/QtCanvas.h"

#include <QGuiApplication>
#include <QScreen>

TForm_Picture* Form_Picture = nullptr;

namespace {

// The window's outer size with frame, title bar and menu bar, at the reference text height.
constexpr QSize kOuterSize(377, 259);

} // namespace

TForm_Picture::TForm_Picture(QWidget* parent)
    : QMainWindow(parent), OpenPictureDialog1(new TOpenPictureDialog(this)),
      SavePictureDlg(new TSavePictureDialog(this)), hints_(new THintController(this)) {
    Form_Picture = this;
    setupUi(this);
    OpenPictureDialog1->setObjectName(QStringLiteral("OpenPictureDialog1"));
    OpenPictureDialog1->Filter = QStringLiteral("Mapas de Bits (*.bmp)|*.bmp");
    SavePictureDlg->setObjectName(QStringLiteral("SavePictureDlg"));
    SavePictureDlg->Filter = QStringLiteral(
        "Ficheiro de imagem JPEG (*.jpg)|*.jpg|Ficheiro de imagem JPEG (*.jpeg)|*.jpeg");
    // Links between components resolve once they all exist, in declaration order.
    DriveComboBox1->Loaded();
    DirectoryListBox1->Loaded();
    FileListBox1->Loaded();
    FilterComboBox1->Loaded();

    setWindowIcon(QPixmap::fromImage(BitmapToImage(*LoadResourceBitmap(":/resources/icon.bmp"))));
    for (TSpeedButton* button : ToolBar1->findChildren<TSpeedButton*>()) {
        hints_->watch(button);
    }
    menuPresentation_ = new TMenuPresentation(MainMenu1);
    connect(menuPresentation_, &TMenuPresentation::contextHelpRequested, this,
            &TForm_Picture::showContextHelp);

    const int textHeight = ScaleFormByItsFont(this);
    resize(ClientArea->width(), MainMenu1->sizeHint().height() + ClientArea->height());
    const QSize outer(MulDiv(kOuterSize.width(), textHeight, kReferenceTextHeight),
                      MulDiv(kOuterSize.height(), textHeight, kReferenceTextHeight));
    move(CenteredPosition(QGuiApplication::primaryScreen()->geometry(), outer));
    DriveComboBox1->setFocus();
    FormCreate();
}

void TForm_Picture::FormCreate() {
    quarnel::platform::CreateSettingsKey();
    setAcceptDrops(true);
}

void TForm_Picture::DoLoad(const QString&) {}

void TForm_Picture::Param(const QString&, const QString&) {}

void TForm_Picture::B_ParcourirClick() {}

void TForm_Picture::Button2Click() {}

void TForm_Picture::SpeedButton_ClearClick() {
    Image->Picture().Assign(nullptr);
}

void TForm_Picture::SpeedButton_ShutDownClick() {
    Form_Picture->close();
}

void TForm_Picture::HelpClick() {}

void TForm_Picture::SpeedButton_HelpClick() {}

void TForm_Picture::SpeedButton_PictureClick() {
    // Each box stays, hidden once closed, as long as the main window.
    auto* box = new TForm_Propos(this);
    box->exec();
}

void TForm_Picture::FileListBox1DblClick() {}

void TForm_Picture::showContextHelp(int context) {
    quarnel::platform::HelpManager::Instance().HelpCommand(quarnel::platform::HELP_CONTEXT,
                                                           static_cast<std::uintptr_t>(context),
                                                           reinterpret_cast<std::uintptr_t>(this));
}
