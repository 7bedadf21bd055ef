// The open and save picture dialogs: the file dialog widened by a preview pane.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

class TOpenPictureDialog : public QObject {
    Q_OBJECT

public:
    explicit TOpenPictureDialog(QObject* parent = nullptr) : QObject(parent) {}

    QString Filter;
    int FilterIndex = 1;
    QString FileName;

    // Shows the dialog modally; true when the user confirmed a name.
    virtual bool Execute(QWidget*) { return false; }
};

class TSavePictureDialog : public TOpenPictureDialog {
    Q_OBJECT

public:
    using TOpenPictureDialog::TOpenPictureDialog;
};
