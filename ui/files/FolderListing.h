// SPDX-License-Identifier: MIT
// Reading a folder's names for the browser, as the bytes the file system stores: hidden names
// (starting with ".") are left out and the names come sorted by their shown text, ignoring case.
#pragma once

#include <QByteArrayList>
#include <QString>

#include <functional>
#include <vector>

// A mask's ";"-separated patterns, such as "*.bmp;*.dib", matched against names ignoring case;
// "*.*" matches every name, also one without a dot.
class NamePatterns {
public:
    explicit NamePatterns(const QString& mask);

    bool empty() const { return patterns_.empty(); }
    bool matches(const char* name) const;

private:
    std::vector<QByteArray> patterns_;
};

// The subfolders of folder (symbolic links to folders included); empty when it cannot be read.
QByteArrayList readSubfolders(const QByteArray& folder);

// The ordinary files of folder (symbolic links to them included) whose names match one of the
// ";"-separated patterns of mask, ignoring case. onManyMatches runs once, when the 101st match is
// found, so a long reading can be shown as such.
QByteArrayList readMatchingFiles(const QByteArray& folder, const QString& mask,
                                 const std::function<void()>& onManyMatches);
