// Reading a folder's names for the browser: hidden names (starting with ".") are left out and
// the names come sorted ignoring case.
#pragma once

#include <QStringList>

#include <functional>

// The subfolders of folder (symbolic links to folders included); empty when it cannot be read.
QStringList readSubfolders(const QString& folder);

// The ordinary files of folder (symbolic links to them included) whose names match one of the
// ";"-separated patterns of mask, ignoring case. onManyMatches runs once, when the 101st match is
// found, so a long reading can be shown as such.
QStringList readMatchingFiles(const QString& folder, const QString& mask,
                              const std::function<void()>& onManyMatches);

// Folder joined with a name, without doubling the separator at the root.
QString joinPath(const QString& folder, const QString& name);
