// SPDX-License-Identifier: MIT
// The picture dialogs' file dialog, in the explorer style: "Look in" with the current folder and
// the folders above it, the folder's entries in a detail view, the file's name and type, and a
// preview pane at the right. Names are the file system's bytes, shown escaped where they are not
// UTF-8; a name typed is one name, taken literally, blanks and quotes included.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QStringList>
#include <QStyle>

#include <vector>

class QAction;
class QComboBox;
class QCompleter;
class QStringListModel;
class QListWidget;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeView;
namespace quarnel::ui {

class TFolderEntries;
class TPicturePreviewPane;

class TPictureFileDialog : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Open, Save };

    // filter: "caption|mask|caption|mask", masks separated by ";", matched ignoring case.
    TPictureFileDialog(QWidget* owner, Mode mode, const QString& filter);

    QByteArray folder() const { return folder_; }
    // Lists folder's entries; a folder that cannot be read is said so, and the dialog goes back
    // to the folder it came from.
    void setFolder(const QByteArray& folder);
    // The user's moves: to a folder (remembered for Back), to the parent with the folder left
    // selected, back and forward.
    void goTo(const QByteArray& folder);
    void goUp();
    void goBack();
    void goForward();
    void setShowsHidden(bool shown);
    // Makes a folder of that name in the folder and selects it; a failure is said in a box.
    void makeFolder(const QString& name);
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
    QAction* addAction(const QString& name, const QString& text, QStyle::StandardPixmap icon,
                       const QKeySequence& keys, void (TPictureFileDialog::*slot)());
    void askNewFolder();
    // Offers the entries of the folder that the name typed so far lies in.
    void offerCompletions(const QString& typed);
    void contextMenu(const QPoint& at);
    // Selects the entry of that name once it is listed.
    void selectWhenListed(const QByteArray& name);
    void selectAwaited();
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
    QListWidget* places_;
    QStringListModel* completions_;
    QString completedFolder_; // the folder part of the name the completions are for
    QAction* back_;
    QAction* forward_;
    QAction* up_;
    QAction* showHiddenAction_;
    QAction* newFolder_ = nullptr;
    QStringList masks_;
    QString typedMask_; // a pattern typed in the name box, in the type's place until it changes
    bool showHidden_ = false;
    std::vector<QByteArray> backward_;
    std::vector<QByteArray> onward_;
    QByteArray awaited_; // the entry to select once listed
    QSize layoutSize_;   // the size the dialog opens at, the least it may have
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

} // namespace quarnel::ui
