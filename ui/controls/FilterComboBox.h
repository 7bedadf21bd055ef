// The filter box, linked to a file list.
#pragma once

#include <QComboBox>

class TFileListBox;

// Keeps the filter text and the name of the linked file list. Loaded looks that list up, and
// leaves the link null when no child has that name.
class TFilterComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString FileList READ fileListName WRITE setFileListName)
    Q_PROPERTY(QString Filter READ filter WRITE setFilter)

public:
    explicit TFilterComboBox(QWidget* parent = nullptr);

    QString fileListName() const { return fileListName_; }
    void setFileListName(const QString& name) { fileListName_ = name; }
    QString filter() const { return filter_; }
    // Stores the text only; nothing here splits it or passes a mask to the file list.
    void setFilter(const QString& filter) { filter_ = filter; }
    void Loaded();

private:
    QString fileListName_;
    QString filter_;
    TFileListBox* fileList_ = nullptr;
};
