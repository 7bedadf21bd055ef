// The folder list: the path of the current folder and its subfolders, linked to a file list.
#pragma once

#include <QListWidget>

class TFileListBox;

class TDirectoryListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QString FileList READ fileListName WRITE setFileListName)
    Q_PROPERTY(int ItemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    QString fileListName() const { return fileListName_; }
    void setFileListName(const QString& name) { fileListName_ = name; }
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height) { itemHeight_ = height; }
    void Loaded();

private:
    QString fileListName_;
    int itemHeight_ = 16;
    TFileListBox* fileList_ = nullptr;
};
