// SPDX-License-Identifier: MIT
// Names as the picture dialogs show and take them, back to the bytes the file system stores. Qt's
// file dialog knows names as text only: a stored name that is not UTF-8 shows in the dialog's
// lists with its other bytes escaped (DisplayText), and in Qt's own paths with each of them
// replaced by U+FFFD.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The path that text names, as bytes. The text is taken literally, relative to folder unless it
// starts with "/" ("~" alone or before "/" stands for the home folder). A part of it that names no
// entry of its folder as it stands, but is how exactly one entry shows, names that entry. Nothing
// when a part shows as several entries.
std::optional<QByteArray> NamedPath(const QByteArray& folder, const QString& text);
