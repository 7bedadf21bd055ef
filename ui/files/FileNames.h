// SPDX-License-Identifier: MIT
// File names as the file system stores them: bytes, which need not be UTF-8. Every operation uses
// the bytes; text made from them is for showing only.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QUrl;

// The text bytes show as: valid UTF-8 as it is, every other byte as "\x" and two hex digits.
QString DisplayText(QByteArrayView bytes);

// Folder joined with a name, without doubling the separator at the root.
QByteArray JoinPath(const QByteArray& folder, const QByteArray& name);

// The path without "." parts, ".." parts and the folders they leave, or doubled separators, as
// Qt's file dialogs take paths; relative paths stay relative.
QByteArray CleanPath(const QByteArray& path);

// The process's current folder; empty when it cannot be told.
QByteArray CurrentFolder();
// Whether path names a folder (following symbolic links).
bool IsFolder(const QByteArray& path);
// Whether anything, even a broken symbolic link, has that name.
bool Exists(const QByteArray& path);
// The local file a URL names, as bytes: what its percent escapes encode, UTF-8 or not.
QByteArray LocalFileOf(const QUrl& url);
