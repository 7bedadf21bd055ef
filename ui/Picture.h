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
    void B_ParcourirClick();
    void Button2Click();
    void SpeedButton_ClearClick();
    void SpeedButton_ShutDownClick();
    void HelpClick();
    void SpeedButton_HelpClick();
    void SpeedButton_PictureClick();
    void FormCreate();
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
