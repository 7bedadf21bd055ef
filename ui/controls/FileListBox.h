// The file list: the ordinary files of its folder that match the mask, sorted ignoring case.
#pragma once

#include "ui/controls/ListKeyboard.h"

#include <QListWidget>

class BrowserLineDelegate;

class TFileListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QString Mask READ mask WRITE setMask)
    Q_PROPERTY(int ItemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit TFileListBox(QWidget* parent = nullptr);

    QString mask() const { return mask_; }
    void setMask(const QString& mask);
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height);
    QString directory() const { return directory_; }
    // Reads the folder's files when the folder differs from the current one.
    void setDirectory(const QString& folder);
    // The selected file's full path, or empty.
    QString FileName() const;
    void Loaded() {}

signals:
    // Every change of the selection made by the user.
    void Click();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int selectedRow() const;
    void select(int row);
    void selectAt(const QPoint& point);
    // Empties the list and fills it again; leaves nothing selected.
    void read();

    QString mask_ = QStringLiteral("*.*");
    int itemHeight_ = 13;
    QString directory_;
    bool filled_ = false; // the list is read once it is first shown
    BrowserLineDelegate* delegate_;
    ListKeyboard keyboard_;
};
