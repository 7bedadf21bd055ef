// SPDX-License-Identifier: MIT
#include "ui/files/Messages.h"

#include "imaging/Exceptions.h"

namespace quarnel::ui::messages {

std::string CannotReadFolder(const QByteArray& folder, int error) {
    return WithReason("Cannot read folder " + folder.toStdString(), error);
}

std::string CannotCreateFolder(const QByteArray& folder, int error) {
    return WithReason("Cannot create folder " + folder.toStdString(), error);
}

QString SeveralFilesShowAs(const QString& typed) {
    return QStringLiteral("%1\nMore than one file shows with this name.").arg(typed);
}

} // namespace quarnel::ui::messages
