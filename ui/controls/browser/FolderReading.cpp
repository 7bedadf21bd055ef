/*
 * Reads one folder's entries with opendir and readdir. Each entry's type comes from its dirent
 * type, or from fstatat on the target for links and unknown types. readSubfolders keeps folders,
 * and readMatchingFiles keeps regular files whose names match one of the mask's patterns under
 * fnmatch. Both skip names starting with a dot, decode names through QFile and return them sorted
 * ignoring case. The DIR handle is owned by a unique_ptr that closes it on every return.
 */
#include "ui/controls/browser/FolderReading.h"

#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

struct CloseFolder {
    void operator()(DIR* folder) const { ::closedir(folder); }
};
using Folder = std::unique_ptr<DIR, CloseFolder>;

Folder openFolder(const QString& folder) {
    return Folder(::opendir(QFile::encodeName(folder).constData()));
}

// The entry's type, following a symbolic link; 0 when it cannot be told.
mode_t typeOf(DIR* folder, const dirent& entry) {
    switch (entry.d_type) {
    case DT_REG:
        return S_IFREG;
    case DT_DIR:
        return S_IFDIR;
    case DT_LNK:
    case DT_UNKNOWN: {
        // A flags value of 0 makes fstatat follow the link, so the entry reports its target's
        // type; a broken link fails and gives 0.
        struct stat target {};
        return ::fstatat(::dirfd(folder), entry.d_name, &target, 0) == 0 ? target.st_mode & S_IFMT
                                                                         : 0;
    }
    default:
        return 0;
    }
}

// Sorted by the case-folded names, folded once each; names equal but for case by their code units.
void sortIgnoringCase(QStringList& names) {
    // Each pair is the folded key and the original name, and pairs compare by key first. For
    // example, "README" and "Readme" both fold to "readme", so the original code units decide and
    // "README" comes first.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(static_cast<std::size_t>(names.size()));
    for (QString& name : names) {
        keyed.emplace_back(name.toCaseFolded(), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end());
    for (qsizetype i = 0; i < names.size(); ++i) {
        names[i] = std::move(keyed[static_cast<std::size_t>(i)].second);
    }
}

std::vector<QByteArray> patternsOf(const QString& mask) {
    std::vector<QByteArray> patterns;
    // For example, "*.txt; *.md;" gives "*.txt" and "*.md": empty parts are skipped and each part
    // is trimmed.
    for (const QString& pattern : mask.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        // "*.*" means every file, also one without a dot.
        if (trimmed == QLatin1String("*.*")) {
            patterns.emplace_back("*");
        } else if (!trimmed.isEmpty()) {
            patterns.push_back(QFile::encodeName(trimmed));
        }
    }
    return patterns;
}

bool matchesAny(const std::vector<QByteArray>& patterns, const char* name) {
    return std::any_of(patterns.begin(), patterns.end(), [name](const QByteArray& pattern) {
        // FNM_CASEFOLD makes the match ignore case.
        return ::fnmatch(pattern.constData(), name, FNM_CASEFOLD) == 0;
    });
}

} // namespace

QStringList readSubfolders(const QString& folder) {
    QStringList names;
    const Folder dir = openFolder(folder);
    // A folder that cannot be opened yields an empty list.
    if (!dir) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] != '.' && typeOf(dir.get(), *entry) == S_IFDIR) {
            names.append(QFile::decodeName(entry->d_name));
        }
    }
    sortIgnoringCase(names);
    return names;
}

QStringList readMatchingFiles(const QString& folder, const QString& mask,
                              const std::function<void()>& onManyMatches) {
    QStringList names;
    const std::vector<QByteArray> patterns = patternsOf(mask);
    const Folder dir = openFolder(folder);
    if (!dir || patterns.empty()) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        // The dot check and the pattern match come before typeOf, which may call fstatat.
        if (entry->d_name[0] == '.' || !matchesAny(patterns, entry->d_name) ||
            typeOf(dir.get(), *entry) != S_IFREG) {
            continue;
        }
        names.append(QFile::decodeName(entry->d_name));
        // Equality fires exactly once, at the 101st match, however many follow.
        if (names.size() == 101) {
            onManyMatches();
        }
    }
    sortIgnoringCase(names);
    return names;
}

QString joinPath(const QString& folder, const QString& name) {
    // For example, "/usr" with "a" gives "/usr/a", and "/" with "a" gives "/a".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}
