// SPDX-License-Identifier: MIT
// The texts of the window's own failures and refusals, in one place; the conversion's are in
// imaging/Exceptions.h, the format pack's in pictures/formats/ReaderMessages.h.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace quarnel::ui::messages {

inline constexpr const char* kNothingToSave = "Não há imagem para guardar";

// "Cannot read folder NAME. REASON"
std::string CannotReadFolder(const QByteArray& folder, int error);
// "Cannot create folder NAME. REASON"
std::string CannotCreateFolder(const QByteArray& folder, int error);
// A typed name that more than one stored name shows as.
QString SeveralFilesShowAs(const QString& typed);

} // namespace quarnel::ui::messages
