// SPDX-License-Identifier: MIT
#include "ui/controls/browser/FolderReading.h"

#include "ui/controls/FileNames.h"

#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

// The entry's type, following a symbolic link; 0 when it cannot be told.
mode_t typeOf(DIR* folder, const dirent& entry) {
    switch (entry.d_type) {
    case DT_REG:
        return S_IFREG;
    case DT_DIR:
        return S_IFDIR;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat target {};
        return ::fstatat(::dirfd(folder), entry.d_name, &target, 0) == 0 ? target.st_mode & S_IFMT
                                                                         : 0;
    }
    default:
        return 0;
    }
}

// Sorted by the case-folded texts they show as, folded once each; names equal but for case by
// their bytes.
void sortIgnoringCase(QByteArrayList& names) {
    std::vector<std::pair<QString, QByteArray>> keyed;
    keyed.reserve(static_cast<std::size_t>(names.size()));
    for (QByteArray& name : names) {
        keyed.emplace_back(DisplayText(name).toCaseFolded(), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end());
    for (qsizetype i = 0; i < names.size(); ++i) {
        names[i] = std::move(keyed[static_cast<std::size_t>(i)].second);
    }
}

} // namespace

NamePatterns::NamePatterns(const QString& mask) {
    for (const QString& pattern : mask.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (trimmed == QLatin1String("*.*")) {
            patterns_.emplace_back("*");
        } else if (!trimmed.isEmpty()) {
            patterns_.push_back(QFile::encodeName(trimmed));
        }
    }
}

bool NamePatterns::matches(const char* name) const {
    return std::any_of(patterns_.begin(), patterns_.end(), [name](const QByteArray& pattern) {
        return ::fnmatch(pattern.constData(), name, FNM_CASEFOLD) == 0;
    });
}

QByteArrayList readSubfolders(const QByteArray& folder) {
    QByteArrayList names;
    const OpenedFolder dir = OpenFolder(folder);
    if (!dir) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] != '.' && typeOf(dir.get(), *entry) == S_IFDIR) {
            names.append(entry->d_name);
        }
    }
    sortIgnoringCase(names);
    return names;
}

QByteArrayList readMatchingFiles(const QByteArray& folder, const QString& mask,
                                 const std::function<void()>& onManyMatches) {
    QByteArrayList names;
    const NamePatterns patterns(mask);
    const OpenedFolder dir = OpenFolder(folder);
    if (!dir || patterns.empty()) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] == '.' || !patterns.matches(entry->d_name) ||
            typeOf(dir.get(), *entry) != S_IFREG) {
            continue;
        }
        names.append(entry->d_name);
        if (names.size() == 101) {
            onManyMatches();
        }
    }
    sortIgnoringCase(names);
    return names;
}
