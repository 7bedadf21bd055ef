// SPDX-License-Identifier: MIT
// The one reading of a folder's entries, for the browser's lists and the dialogs alike: one pass
// over the folder, names as the bytes the file system stores, kinds told by the directory entry
// where it can (a stat only for links, unknown kinds and where details are asked for), and one
// order of names.
#pragma once

#include "ui/files/NamePatterns.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <dirent.h>
#include <string>
#include <vector>

namespace quarnel::ui {

struct FolderEntry {
    QByteArray name;
    QString shown;      // the text the name shows as
    QByteArray sortKey; // shown, case-folded, as UTF-8: compared byte by byte
    bool folder = false;
    qint64 size = 0;
    qint64 modified = 0; // seconds since the epoch
};

// What a listing takes from the folder.
struct ListingFilter {
    bool folders = false; // subfolders (symbolic links to folders included)
    NamePatterns files;   // ordinary files whose names match (links to them included)
    bool others = false;  // entries of every other kind: devices, FIFOs, links that lead nowhere
    bool hidden = false;  // names starting with "."
    bool details = false; // size and modification time
};

// The order of names everywhere: by the case-folded text they show as; names equal but for case by
// their bytes.
bool ComesBefore(const FolderEntry& a, const FolderEntry& b);
void SortEntries(std::vector<FolderEntry>& entries);
// Merges batch, sorted, into sorted, keeping it sorted: linear in both.
void MergeEntries(std::vector<FolderEntry>& sorted, std::vector<FolderEntry>&& batch);

class FolderListing {
public:
    FolderListing(const QByteArray& folder, ListingFilter filter);
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;
    ~FolderListing();

    // Up to count more entries that pass the filter, in the folder's own order; fewer only at its
    // end.
    std::vector<FolderEntry> read(std::size_t count);
    bool atEnd() const { return folder_ == nullptr; }
    // The system's error code when the folder could not be opened or read to its end, else 0.
    int error() const { return error_; }

private:
    void close();

    DIR* folder_;
    ListingFilter filter_;
    int error_ = 0;
};

// The whole folder at once, sorted.
std::vector<FolderEntry> ListFolder(const QByteArray& folder, const ListingFilter& filter,
                                    int* error = nullptr);

} // namespace quarnel::ui
