// SPDX-License-Identifier: MIT
// The drive box: the mounted volumes, linked to a folder list.
#pragma once

#include "platform/Volumes.h"
#include "ui/controls/browser/ListKeyboard.h"

#include <QComboBox>
#include <QHash>

class TDirectoryListBox;

class TDriveComboBox : public QComboBox {
    Q_OBJECT
    // Object name of the linked folder list, resolved by Loaded().
    Q_PROPERTY(QString DirList READ dirListName WRITE setDirListName)

public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    QString dirListName() const { return dirListName_; }
    void setDirListName(const QString& name) { dirListName_ = name; }
    // Resolves the links once every component of the form exists.
    void Loaded();

    // Told by the folder list of its new folder: selects the volume holding it without
    // changing folder, and remembers the folder as the one last used on that volume.
    void followFolder(const QByteArray& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Lists the volumes; done once, so volumes mounted later are not offered.
    void fill();
    // A key pressed in the open list; true when it is used up.
    bool openListKey(const QKeyEvent& key);
    void volumeChosen(int index);
    QByteArray mountPoint(int index) const;

    QString dirListName_;
    TDirectoryListBox* dirList_ = nullptr;
    std::vector<quarnel::platform::Volume> volumes_;
    bool filled_ = false;
    QByteArray folder_;                         // the folder list's folder as last told
    int volume_ = -1;                           // the volume the box stands on
    QHash<QByteArray, QByteArray> lastFolders_; // by mount point
    ListKeyboard openListKeyboard_;
};
