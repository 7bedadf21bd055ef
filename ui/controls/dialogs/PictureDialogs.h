// The open and save picture dialogs: the file dialog widened by a preview pane. Name and filter
// are kept from one confirmed use to the next; a cancelled use changes neither.
#pragma once

#include <QFileDialog>
#include <QObject>
#include <QString>

class QWidget;

class TOpenPictureDialog : public QObject {
    Q_OBJECT

public:
    explicit TOpenPictureDialog(QObject* parent = nullptr)
        : TOpenPictureDialog(QFileDialog::AcceptOpen, parent) {}

    // "caption|mask|caption|mask", masks separated by ";", matched without regard to case.
    QString Filter;
    // 1-based.
    int FilterIndex = 1;
    // The full path.
    QString FileName;

    // Shows the dialog modally; true when the user confirmed a name. Any name is accepted as it
    // is: no extension is added, no existing file is required, no replacement is questioned.
    bool Execute(QWidget* owner = nullptr);

protected:
    TOpenPictureDialog(QFileDialog::AcceptMode mode, QObject* parent)
        : QObject(parent), mode_(mode) {}

private:
    QFileDialog::AcceptMode mode_;
};

class TSavePictureDialog : public TOpenPictureDialog {
    Q_OBJECT

public:
    explicit TSavePictureDialog(QObject* parent = nullptr)
        : TOpenPictureDialog(QFileDialog::AcceptSave, parent) {}
};

// The file dialog's name filters for a "caption|mask" filter: each mask's letters match either
// case, so "*.bmp" becomes "*.[bB][mM][pP]".
QStringList NameFiltersFromFilter(const QString& filter);

// Where a dialog of the given outer size goes: centred horizontally on the monitor, a third of
// the remaining height from its top.
QPoint PictureDialogPosition(const QRect& monitor, QSize outer);
