// SPDX-License-Identifier: MIT
// The picture dialogs' file dialog, in the explorer style: "Look in" with the current folder and
// the folders above it, the folder's entries in a detail view, the file's name and type, and a
// preview pane at the right. Names are the file system's bytes, shown escaped where they are not
// UTF-8; a name typed is one name, taken literally, blanks and quotes included.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeView;
class TFolderEntries;
class TPicturePreviewPane;

class TPictureFileDialog : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Open, Save };

    // filter: "caption|mask|caption|mask", masks separated by ";", matched ignoring case.
    TPictureFileDialog(QWidget* owner, Mode mode, const QString& filter);

    QByteArray folder() const { return folder_; }
    // Lists folder's entries; a folder that cannot be read lists none.
    void setFolder(const QByteArray& folder);
    // Lists folder, with name (relative to it) proposed in the name box.
    void propose(const QByteArray& folder, const QByteArray& name);
    // 1-based.
    int filterIndex() const;
    void setFilterIndex(int index);
    // The path confirmed.
    QByteArray chosen() const { return chosen_; }

    // Takes the name in the name box: a folder is entered, a file confirmed.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void list();
    void folderUnreadable(const QByteArray& folder, int error);
    void entryChosen(const QModelIndex& entry);
    void entrySelected(const QModelIndex& entry);
    QByteArray pathOf(const QModelIndex& entry) const;
    void showDetailColumnsWhole(int widest);

    TFolderEntries* entries_;
    QComboBox* lookIn_;
    QToolButton* toParent_;
    QTreeView* view_;
    QLineEdit* name_;
    QComboBox* types_;
    QPushButton* acceptButton_;
    TPicturePreviewPane* pane_;
    QStringList masks_;
    QByteArray folder_;
    QByteArray left_; // the folder listed before folder_
    // The name, relative to folder_, that the name box names while it reads as that name shows:
    // the one proposed, or the entry chosen in the list.
    QByteArray named_;
    QByteArray chosen_;
};

// Where a dialog of the given outer size goes: centred horizontally on the monitor, a third of
// the remaining height from its top.
QPoint PictureDialogPosition(const QRect& monitor, QSize outer);
