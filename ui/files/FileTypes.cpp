// SPDX-License-Identifier: MIT
#include "ui/files/FileTypes.h"

#include <QMimeDatabase>

namespace quarnel::ui {

QString FileTypes::typeOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot).toCaseFolded();
    const auto known = byExtension_.constFind(extension);
    if (known != byExtension_.constEnd()) {
        return *known;
    }
    ++lookups_;
    static const QMimeDatabase types;
    const QMimeType type =
        types.mimeTypeForFile(QLatin1String("x") + extension, QMimeDatabase::MatchExtension);
    QString shown = type.comment().isEmpty() ? type.name() : type.comment();
    byExtension_.insert(extension, shown);
    return shown;
}

} // namespace quarnel::ui
