// SPDX-License-Identifier: MIT
// The entries of one folder as the picture dialogs list them: its subfolders and the ordinary
// files whose names match the mask (symbolic links followed), hidden names left out. Names are the
// file system's bytes, shown escaped where they are not UTF-8; entries are typed by their names
// alone, never by reading them. Folders come first, in the order of the column sorted by. A large
// folder fills in while the dialog goes on answering.
#pragma once

#include "ui/files/FileTypes.h"
#include "ui/files/FolderFill.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QFileIconProvider>

#include <vector>

namespace quarnel::ui {

class TFolderEntries : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, SizeColumn, TypeColumn, ModifiedColumn, ColumnCount };
    static constexpr int NameRole = Qt::UserRole;         // the entry's name, as bytes
    static constexpr int IsFolderRole = Qt::UserRole + 1; // bool

    explicit TFolderEntries(QObject* parent = nullptr);

    // Lists folder's entries; a folder that cannot be read lists none and is reported.
    void read(const QByteArray& folder, const QString& mask, bool hidden = false);
    // The row of the entry of that name, or -1.
    int rowOf(const QByteArray& name) const;

    // The type shown for a file of that name.
    QString fileType(const QString& name) { return types_.typeOf(name); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

signals:
    // The folder could not be read: the system's error code.
    void unreadable(const QByteArray& folder, int error);

private:
    struct Entry {
        quarnel::ui::FolderEntry listed;
        QString type;
    };

    void arrived(std::vector<quarnel::ui::FolderEntry>&& batch);
    bool before(const Entry& a, const Entry& b) const;
    // Puts the entries in order, the views' current entries and selections following their names.
    void rearrange(const std::function<void()>& change);

    QByteArray folder_;
    std::vector<Entry> entries_;
    int sortColumn_ = NameColumn;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QFileIconProvider icons_;
    quarnel::ui::FileTypes types_;
    quarnel::ui::FolderFill fill_;
};

} // namespace quarnel::ui
