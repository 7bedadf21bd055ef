// SPDX-License-Identifier: MIT
// The main window.
#pragma once

#include "platform/HelpManager.h"
#include "ui_Picture.h"

#include <QMainWindow>

namespace quarnel::ui {

class THintController;
class TMenuPresentation;
class TOpenPictureDialog;
class TSavePictureDialog;

class TForm_Picture : public QMainWindow, public Ui::TForm_Picture {
    Q_OBJECT

public:
    // Help is asked of the help manager given, the program's own unless said otherwise.
    explicit TForm_Picture(QWidget* parent = nullptr,
                           platform::HelpManager& help = platform::HelpManager::Instance());

    TOpenPictureDialog* OpenPictureDialog1;
    TSavePictureDialog* SavePictureDlg;

    // Shows the picture file in the preview; its name as the file system's bytes.
    void DoLoad(const QByteArray& fileName);

public slots:
    // Open: asks for a BMP file and shows it in the preview.
    void B_ParcourirClick();
    // Save as JPEG: asks for a name and saves the preview's picture there.
    void Button2Click();
    // Clear: empties the preview.
    void SpeedButton_ClearClick();
    // Exit: closes the main window, which ends the program.
    void SpeedButton_ShutDownClick();
    // The hidden Help button: as the help command.
    void HelpClick();
    // Help: opens the help file at its contents.
    void SpeedButton_HelpClick();
    // About: shows the About box.
    void SpeedButton_PictureClick();
    // On creation: makes the settings key and accepts dropped files.
    void FormCreate();
    // A file chosen in the file list: shows it in the preview.
    void FileListBox1DblClick();

protected:
    // Dropped local files: the first one is loaded as the open command does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showContextHelp(int context);
    quarnel::TBitmap pictureToSave();

    platform::HelpManager& help_;
    THintController* hints_;
    TMenuPresentation* menuPresentation_;
};

// The main window, set as soon as its construction begins.
extern TForm_Picture* Form_Picture;

} // namespace quarnel::ui
