// SPDX-License-Identifier: MIT
// The filter box: "caption|mask" pairs, linked to a file list whose mask it sets.
#pragma once

#include <QComboBox>

class TFileListBox;

class TFilterComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString FileList READ fileListName WRITE setFileListName)
    Q_PROPERTY(QString Filter READ filter WRITE setFilter)

public:
    explicit TFilterComboBox(QWidget* parent = nullptr);

    QString fileListName() const { return fileListName_; }
    void setFileListName(const QString& name) { fileListName_ = name; }
    QString filter() const { return filter_; }
    // Lists the filter's captions, selects the first and hands its mask to the file list,
    // if the link is already resolved.
    void setFilter(const QString& filter);
    // The selected entry's mask.
    QString mask() const;
    void Loaded();

private:
    void applyMask();

    QString fileListName_;
    QString filter_;
    TFileListBox* fileList_ = nullptr;
};
