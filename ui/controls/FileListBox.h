// The file list: the files of the current folder that match the mask.
#pragma once

#include <QListWidget>

class TFileListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QString Mask READ mask WRITE setMask)
    Q_PROPERTY(int ItemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit TFileListBox(QWidget* parent = nullptr);

    QString mask() const { return mask_; }
    void setMask(const QString& mask) { mask_ = mask; }
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height) { itemHeight_ = height; }
    // The selected file's full path, or empty.
    QString FileName() const { return {}; }
    void Loaded() {}

signals:
    // Every change of the selection made by the user.
    void Click();

private:
    QString mask_ = QStringLiteral("*.*");
    int itemHeight_ = 13;
};
