// The folder list: the path of the current folder and its subfolders, linked to a file list.
// Its folder is always the process's current folder.
#pragma once

#include "ui/controls/ListKeyboard.h"

#include <QListWidget>

class BrowserLineDelegate;
class TDriveComboBox;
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
    void setItemHeight(int height);
    void Loaded();

    QString directory() const { return directory_; }
    // Makes folder the current one (what Enter or a double click on its line does).
    void setDirectory(const QString& folder);
    // Told by the drive box: enters the folder last used on the chosen volume, else its root.
    void changeVolume(const QString& lastFolder, const QString& root);
    void setDriveBox(TDriveComboBox* driveBox) { driveBox_ = driveBox; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int highlightedRow() const;
    void highlight(int row);
    void highlightAt(const QPoint& point);
    void enterLine(int row);
    // Takes the process's current folder as its own, rebuilds and tells the file list.
    void takeCurrentFolder();
    void rebuild();
    void addLine(const QString& text, const QString& path, int indent, int icon);

    QString fileListName_;
    int itemHeight_ = 16;
    QString directory_;
    bool filled_ = false; // the lines are built once the list is first shown
    BrowserLineDelegate* delegate_;
    ListKeyboard keyboard_;
    TFileListBox* fileList_ = nullptr;
    TDriveComboBox* driveBox_ = nullptr;
};
