// SPDX-License-Identifier: MIT
// The folder list: the path of the current folder and its subfolders, linked to a file list.
// Its folder is always the process's current folder. Its lines show the names' texts and carry
// their paths' bytes.
#pragma once

#include "ui/controls/browser/BrowserListBox.h"
#include "ui/files/FolderFill.h"

class TDriveComboBox;
class TFileListBox;

class TDirectoryListBox : public BrowserListBox {
    Q_OBJECT
    Q_PROPERTY(QString FileList READ fileListName WRITE setFileListName)

public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    QString fileListName() const { return fileListName_; }
    void setFileListName(const QString& name) { fileListName_ = name; }
    void Loaded();

    QByteArray directory() const { return directory_; }
    // Makes folder the current one (what Enter or a double click on its line does).
    void setDirectory(const QByteArray& folder);
    // Told by the drive box: enters the folder last used on the chosen volume, else its root.
    void changeVolume(const QByteArray& lastFolder, const QByteArray& root);
    void setDriveBox(TDriveComboBox* driveBox) { driveBox_ = driveBox; }
    bool reading() const { return fill_.filling(); }
    // Waits for the reading under way to end.
    void finishReading() { fill_.finish(); }

signals:
    // A folder could not be entered or its subfolders read: the system's error code.
    void unreadable(const QByteArray& folder, int error);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void enterLine(int row);
    // Takes the process's current folder as its own, rebuilds and tells the file list.
    void takeCurrentFolder();
    void rebuild();
    void subfoldersArrived(std::vector<quarnel::ui::FolderEntry>&& batch);

    QString fileListName_;
    QByteArray directory_;
    bool filled_ = false; // the lines are built once the list is first shown
    TFileListBox* fileList_ = nullptr;
    TDriveComboBox* driveBox_ = nullptr;
    quarnel::ui::FolderFill fill_;
};
