// The drive box: the mounted volumes, linked to a folder list.
#pragma once

#include <QComboBox>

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

private:
    QString dirListName_;
    TDirectoryListBox* dirList_ = nullptr;
};
