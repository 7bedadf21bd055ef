// SPDX-License-Identifier: MIT
#include "ui/controls/dialogs/FolderEntries.h"

#include "ui/controls/FileNames.h"
#include "ui/controls/browser/FolderReading.h"

#include <QLocale>
#include <QMimeDatabase>

#include <algorithm>
#include <sys/stat.h>

// Describes a type by the name's extension only, never by the file's contents. The database is
// built once and shared by all calls. When the MIME type has no comment, its name is used.
QString TFolderEntries::FileType(const QString& name) {
    static const QMimeDatabase names;
    const QMimeType byName = names.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return byName.comment().isEmpty() ? byName.name() : byName.comment();
}

void TFolderEntries::read(const QByteArray& folder, const QString& mask) {
    // The whole reading sits inside one model reset, so attached views rebuild once.
    beginResetModel();
    folder_ = folder;
    entries_.clear();
    const NamePatterns patterns(mask);
    const OpenedFolder dir = OpenFolder(folder);
    // When the folder cannot be opened the condition yields null at once, and the model is left
    // empty for folder_.
    while (const dirent* entry = dir ? ::readdir(dir.get()) : nullptr) {
        struct stat status {};
        if (entry->d_name[0] == '.' ||
            ::fstatat(::dirfd(dir.get()), entry->d_name, &status, 0) != 0) {
            continue;
        }
        const bool isFolder = S_ISDIR(status.st_mode);
        // Folders are always kept whatever the mask; other entries are kept only when they are
        // regular files whose names match.
        if (!isFolder && !(S_ISREG(status.st_mode) && patterns.matches(entry->d_name))) {
            continue;
        }
        const QByteArray name(entry->d_name);
        const QString shown = DisplayText(name);
        // Modification times keep whole seconds only.
        entries_.push_back({name, shown, isFolder, static_cast<qint64>(status.st_size),
                            QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec),
                            isFolder ? QStringLiteral("Folder") : FileType(shown)});
    }
    arrange();
    endResetModel();
}

void TFolderEntries::arrange() {
    // Compares by the sort column. The default, the name column, compares the shown text ignoring
    // case, and falls back to the raw name bytes so that ties get a fixed order.
    const auto byColumn = [this](const Entry& a, const Entry& b) {
        switch (sortColumn_) {
        case SizeColumn:
            return a.size < b.size;
        case TypeColumn:
            return a.type < b.type;
        case ModifiedColumn:
            return a.modified < b.modified;
        default: {
            const int order = a.shown.compare(b.shown, Qt::CaseInsensitive);
            return order != 0 ? order < 0 : a.name < b.name;
        }
        }
    };
    // A stable sort keeps equal entries in their previous order, for example files of the same
    // size.
    std::stable_sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) {
        // Folders come before files in both orders, because only the column comparison is
        // reversed.
        if (a.folder != b.folder) {
            return a.folder;
        }
        return sortOrder_ == Qt::AscendingOrder ? byColumn(a, b) : byColumn(b, a);
    });
}

int TFolderEntries::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int TFolderEntries::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TFolderEntries::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const Entry& entry = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case NameRole:
        return entry.name;
    case IsFolderRole:
        return entry.folder;
    case Qt::DecorationRole:
        if (index.column() != NameColumn) {
            return {};
        }
        // Only the name column gets an icon, the provider's generic folder or file icon.
        return icons_.icon(entry.folder ? QFileIconProvider::Folder : QFileIconProvider::File);
    case Qt::TextAlignmentRole:
        return index.column() == SizeColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                            : QVariant();
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return entry.shown;
        case SizeColumn:
            // Folders show no size; files show it in the system locale's data-size format.
            return entry.folder ? QString() : QLocale::system().formattedDataSize(entry.size);
        case TypeColumn:
            return entry.type;
        case ModifiedColumn:
            return QLocale::system().toString(entry.modified, QLocale::ShortFormat);
        default:
            return {};
        }
    default:
        return {};
    }
}

QVariant TFolderEntries::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        // Vertical headers and roles other than display text are left to the base class.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case NameColumn:
        return QStringLiteral("Name");
    case SizeColumn:
        return QStringLiteral("Size");
    case TypeColumn:
        return QStringLiteral("Type");
    case ModifiedColumn:
        return QStringLiteral("Date Modified");
    default:
        return {};
    }
}

void TFolderEntries::sort(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged();
    // The views' current entries and selections follow their names to their new rows.
    const QModelIndexList before = persistentIndexList();
    // Records the name behind each persistent index before arrange moves the rows, since names
    // within one folder are unique.
    std::vector<QByteArray> names;
    for (const QModelIndex& index : before) {
        names.push_back(entries_[static_cast<std::size_t>(index.row())].name);
    }
    sortColumn_ = column;
    sortOrder_ = order;
    arrange();
    QModelIndexList after;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                        [&](const Entry& e) { return e.name == names[i]; });
        // The entry's new row is found by its name, and the index keeps its column.
        after.append(index(static_cast<int>(entry - entries_.begin()),
                           before[static_cast<qsizetype>(i)].column()));
    }
    // Tells the views where each old index now lives, before layoutChanged lets them repaint.
    changePersistentIndexList(before, after);
    emit layoutChanged();
}
