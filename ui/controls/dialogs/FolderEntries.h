// SPDX-License-Identifier: MIT
// The entries of one folder as the picture dialogs list them: its subfolders and the ordinary
// files whose names match the mask (symbolic links followed), hidden names left out. Names are the
// file system's bytes, shown escaped where they are not UTF-8; entries are typed by their names
// alone, never by reading them. Folders come first, in the order of the column sorted by.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QDateTime>
#include <QFileIconProvider>

#include <vector>

class TFolderEntries : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, SizeColumn, TypeColumn, ModifiedColumn, ColumnCount };
    static constexpr int NameRole = Qt::UserRole;         // the entry's name, as bytes
    static constexpr int IsFolderRole = Qt::UserRole + 1; // bool

    explicit TFolderEntries(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Lists folder's entries; a folder that cannot be read lists none.
    void read(const QByteArray& folder, const QString& mask);

    // The type shown for a file of that name.
    static QString FileType(const QString& name);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    struct Entry {
        QByteArray name;
        QString shown;
        bool folder;
        qint64 size;
        QDateTime modified;
        QString type;
    };

    void arrange();

    QByteArray folder_;
    std::vector<Entry> entries_;
    int sortColumn_ = NameColumn;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QFileIconProvider icons_;
};
