// SPDX-License-Identifier: MIT
// The open and save picture dialogs: the file dialog widened by a preview pane. Name and filter
// are kept from one confirmed use to the next; a cancelled use changes neither. Names are the bytes
// the file system stores.
#pragma once

#include "ui/dialogs/PictureFileDialog.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QWidget;

namespace quarnel::ui {

class TOpenPictureDialog : public QObject {
    Q_OBJECT

public:
    explicit TOpenPictureDialog(QObject* parent = nullptr)
        : TOpenPictureDialog(TPictureFileDialog::Mode::Open, parent) {}

    // "caption|mask|caption|mask", masks separated by ";", matched without regard to case.
    QString Filter;
    // 1-based.
    int FilterIndex = 1;
    // The full path.
    QByteArray FileName;

    // Shows the dialog modally; true when the user confirmed a name. Any name is accepted as it
    // is, quotes and blanks included: no extension is added, no existing file is required, no
    // replacement is questioned.
    bool Execute(QWidget* owner = nullptr);

protected:
    TOpenPictureDialog(TPictureFileDialog::Mode mode, QObject* parent)
        : QObject(parent), mode_(mode) {}

private:
    TPictureFileDialog::Mode mode_;
};

class TSavePictureDialog : public TOpenPictureDialog {
    Q_OBJECT

public:
    explicit TSavePictureDialog(QObject* parent = nullptr)
        : TOpenPictureDialog(TPictureFileDialog::Mode::Save, parent) {}
};

} // namespace quarnel::ui
