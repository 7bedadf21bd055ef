// SPDX-License-Identifier: MIT
// The folder list: the path of the current folder and its subfolders. It owns the current folder,
// which is always the process's, and announces each change of it. Its lines show the names' texts
// and carry their paths' bytes.
#pragma once

#include "ui/browser/BrowserListBox.h"
#include "ui/files/FolderFill.h"

namespace quarnel::ui {

class TDirectoryListBox : public BrowserListBox {
    Q_OBJECT

public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    QByteArray directory() const { return directory_; }
    // Makes folder the current one (what Enter or a double click on its line does).
    void setDirectory(const QByteArray& folder);
    // Told by the drive box: enters the folder last used on the chosen volume, else its root.
    void changeVolume(const QByteArray& lastFolder, const QByteArray& root);

signals:
    // The current folder changed.
    void folderChanged(const QByteArray& folder);
    // A folder could not be entered or its subfolders read: the system's error code.
    void unreadable(const QByteArray& folder, int error);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void enterLine(int row);
    // Takes the process's current folder as its own, rebuilds and announces it.
    void takeCurrentFolder();
    void rebuild();
    void subfoldersArrived(std::vector<quarnel::ui::FolderEntry>&& batch);

    QByteArray directory_;
    bool filled_ = false; // the lines are built once the list is first shown
    quarnel::ui::FolderFill fill_;
};

} // namespace quarnel::ui
