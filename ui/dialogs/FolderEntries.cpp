// SPDX-License-Identifier: MIT
#include "ui/dialogs/FolderEntries.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <iterator>

namespace quarnel::ui {

TFolderEntries::TFolderEntries(QObject* parent)
    : QAbstractTableModel(parent),
      fill_([this](std::vector<FolderEntry>&& batch) { arrived(std::move(batch)); },
            [this](int error) {
                if (error != 0) {
                    emit unreadable(folder_, error);
                }
            }) {}

void TFolderEntries::read(const QByteArray& folder, const QString& mask, bool hidden) {
    fill_.stop();
    beginResetModel();
    folder_ = folder;
    entries_.clear();
    endResetModel();
    quarnel::ui::ListingFilter filter;
    filter.folders = true;
    filter.files = quarnel::ui::NamePatterns(mask);
    filter.details = true;
    filter.hidden = hidden;
    fill_.start(folder, std::move(filter));
}

int TFolderEntries::rowOf(const QByteArray& name) const {
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& e) { return e.listed.name == name; });
    return entry == entries_.end() ? -1 : static_cast<int>(entry - entries_.begin());
}

void TFolderEntries::arrived(std::vector<FolderEntry>&& batch) {
    std::vector<Entry> added;
    added.reserve(batch.size());
    for (FolderEntry& listed : batch) {
        QString type = listed.folder ? QStringLiteral("Folder") : types_.typeOf(listed.shown);
        added.push_back({std::move(listed), std::move(type)});
    }
    const auto first = static_cast<int>(entries_.size());
    beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
    std::move(added.begin(), added.end(), std::back_inserter(entries_));
    endInsertRows();
    rearrange([&] {
        const auto by = [this](const Entry& a, const Entry& b) { return before(a, b); };
        const auto middle = entries_.begin() + first;
        std::sort(middle, entries_.end(), by);
        std::inplace_merge(entries_.begin(), middle, entries_.end(), by);
    });
}

bool TFolderEntries::before(const Entry& a, const Entry& b) const {
    if (a.listed.folder != b.listed.folder) {
        return a.listed.folder;
    }
    const Entry& first = sortOrder_ == Qt::AscendingOrder ? a : b;
    const Entry& second = sortOrder_ == Qt::AscendingOrder ? b : a;
    switch (sortColumn_) {
    case SizeColumn:
        if (first.listed.size != second.listed.size) {
            return first.listed.size < second.listed.size;
        }
        break;
    case TypeColumn:
        if (first.type != second.type) {
            return first.type < second.type;
        }
        break;
    case ModifiedColumn:
        if (first.listed.modified != second.listed.modified) {
            return first.listed.modified < second.listed.modified;
        }
        break;
    default:
        break;
    }
    return quarnel::ui::ComesBefore(first.listed, second.listed);
}

void TFolderEntries::rearrange(const std::function<void()>& change) {
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QByteArrayList names;
    for (const QModelIndex& index : before) {
        names.append(entries_[static_cast<std::size_t>(index.row())].listed.name);
    }
    change();
    QModelIndexList after;
    for (qsizetype i = 0; i < names.size(); ++i) {
        after.append(index(rowOf(names[i]), before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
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
        return entry.listed.name;
    case IsFolderRole:
        return entry.listed.folder;
    case Qt::DecorationRole:
        if (index.column() != NameColumn) {
            return {};
        }
        return icons_.icon(entry.listed.folder ? QFileIconProvider::Folder
                                               : QFileIconProvider::File);
    case Qt::TextAlignmentRole:
        return index.column() == SizeColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                            : QVariant();
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return entry.listed.shown;
        case SizeColumn:
            return entry.listed.folder ? QString()
                                       : QLocale::system().formattedDataSize(entry.listed.size);
        case TypeColumn:
            return entry.type;
        case ModifiedColumn:
            return QLocale::system().toString(QDateTime::fromSecsSinceEpoch(entry.listed.modified),
                                              QLocale::ShortFormat);
        default:
            return {};
        }
    default:
        return {};
    }
}

QVariant TFolderEntries::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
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
    rearrange([&] {
        sortColumn_ = column;
        sortOrder_ = order;
        std::sort(entries_.begin(), entries_.end(),
                  [this](const Entry& a, const Entry& b) { return before(a, b); });
    });
}

} // namespace quarnel::ui
