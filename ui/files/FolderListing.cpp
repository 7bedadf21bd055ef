// SPDX-License-Identifier: MIT
#include "ui/files/FolderListing.h"

#include "ui/files/FileNames.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <sys/stat.h>

namespace quarnel::ui {

namespace {

// The entry's status, following a symbolic link; false when it cannot be read.
bool StatusOf(DIR* folder, const char* name, struct stat& status) {
    return ::fstatat(::dirfd(folder), name, &status, 0) == 0;
}

} // namespace

bool ComesBefore(const FolderEntry& a, const FolderEntry& b) {
    const int order = a.sortKey.compare(b.sortKey);
    return order != 0 ? order < 0 : a.name < b.name;
}

void SortEntries(std::vector<FolderEntry>& entries) {
    std::sort(entries.begin(), entries.end(), ComesBefore);
}

void MergeEntries(std::vector<FolderEntry>& sorted, std::vector<FolderEntry>&& batch) {
    std::vector<FolderEntry> merged;
    merged.reserve(sorted.size() + batch.size());
    std::merge(std::make_move_iterator(sorted.begin()), std::make_move_iterator(sorted.end()),
               std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()),
               std::back_inserter(merged), ComesBefore);
    sorted = std::move(merged);
}

FolderListing::FolderListing(const QByteArray& folder, ListingFilter filter)
    : folder_(::opendir(folder.constData())), filter_(std::move(filter)) {
    if (folder_ == nullptr) {
        error_ = errno;
    }
}

FolderListing::~FolderListing() {
    close();
}

void FolderListing::close() {
    if (folder_ != nullptr) {
        ::closedir(folder_);
        folder_ = nullptr;
    }
}

std::vector<FolderEntry> FolderListing::read(std::size_t count) {
    std::vector<FolderEntry> entries;
    entries.reserve(std::min<std::size_t>(count, 16384));
    while (folder_ != nullptr && entries.size() < count) {
        errno = 0;
        const dirent* entry = ::readdir(folder_);
        if (entry == nullptr) {
            error_ = errno;
            close();
            break;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' &&
            (!filter_.hidden || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)) {
            continue;
        }
        const bool mayBeFile = !filter_.files.empty() && filter_.files.matches(name);
        if (!filter_.folders && !mayBeFile && !filter_.others) {
            continue;
        }
        struct stat status {};
        bool folder = entry->d_type == DT_DIR;
        bool file = entry->d_type == DT_REG;
        if (filter_.details || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            const bool known = StatusOf(folder_, name, status);
            if (!known && !filter_.others) {
                continue;
            }
            folder = known && S_ISDIR(status.st_mode);
            file = known && S_ISREG(status.st_mode);
        }
        const bool other = !folder && !file;
        if (!(folder && filter_.folders) && !(file && mayBeFile) && !(other && filter_.others)) {
            continue;
        }
        FolderEntry& listed = entries.emplace_back();
        listed.name = QByteArray(name);
        listed.shown = DisplayText(listed.name);
        listed.sortKey = listed.shown.toCaseFolded().toUtf8();
        listed.folder = folder;
        listed.size = static_cast<qint64>(status.st_size);
        listed.modified = static_cast<qint64>(status.st_mtim.tv_sec);
    }
    return entries;
}

std::vector<FolderEntry> ListFolder(const QByteArray& folder, const ListingFilter& filter,
                                    int* error) {
    FolderListing listing(folder, filter);
    std::vector<FolderEntry> entries;
    while (!listing.atEnd()) {
        std::vector<FolderEntry> more = listing.read(4096);
        std::move(more.begin(), more.end(), std::back_inserter(entries));
    }
    SortEntries(entries);
    if (error != nullptr) {
        *error = listing.error();
    }
    return entries;
}

} // namespace quarnel::ui
