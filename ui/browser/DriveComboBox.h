// SPDX-License-Identifier: MIT
// The drive box: the mounted volumes. Choosing one is announced; the folder it stands on is told.
#pragma once

#include "platform/Volumes.h"
#include "ui/browser/ListKeyboard.h"

#include <QComboBox>
#include <QHash>

namespace quarnel::ui {

class TDriveComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    // Told the folder list's new folder: selects the volume holding it without changing folder,
    // and remembers the folder as the one last used on that volume.
    void followFolder(const QByteArray& folder);
    // The clock that times the type-ahead's key presses in the open list.
    void setClock(ListKeyboard::Clock clock) { openListKeyboard_.setClock(std::move(clock)); }

signals:
    // The user chose another volume: its folder last used here, and its root.
    void volumeChosen(const QByteArray& lastFolder, const QByteArray& root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Lists the volumes; done once, so volumes mounted later are not offered.
    void fill();
    // A key pressed in the open list; true when it is used up.
    bool openListKey(const QKeyEvent& key);
    void chooseVolume(int index);
    QByteArray mountPoint(int index) const;

    std::vector<quarnel::platform::Volume> volumes_;
    bool filled_ = false;
    QByteArray folder_;                         // the folder list's folder as last told
    int volume_ = -1;                           // the volume the box stands on
    QHash<QByteArray, QByteArray> lastFolders_; // by mount point
    ListKeyboard openListKeyboard_;
};

} // namespace quarnel::ui
