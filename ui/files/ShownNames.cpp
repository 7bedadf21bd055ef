// SPDX-License-Identifier: MIT
#include "ui/files/ShownNames.h"

#include "ui/files/FileNames.h"
#include "ui/files/FolderListing.h"

#include <QFile>

namespace {

// Whether an entry's name shows as the text: escaped, or as Qt decodes it.
bool ShowsAs(const QByteArray& name, const QString& text) {
    return DisplayText(name) == text || QFile::decodeName(name) == text;
}

// The entry of folder that part names.
std::optional<QByteArray> EntryNamed(const QByteArray& folder, const QString& part) {
    const QByteArray literal = QFile::encodeName(part);
    const bool mayStandForOther =
        part.contains(QChar::ReplacementCharacter) || part.contains(QLatin1String("\\x"));
    if (!mayStandForOther || Exists(JoinPath(folder, literal))) {
        return literal;
    }
    QByteArrayList shown;
    quarnel::ui::ListingFilter everything;
    everything.folders = everything.others = everything.hidden = true;
    everything.files = quarnel::ui::NamePatterns(QStringLiteral("*"));
    for (const quarnel::ui::FolderEntry& entry : quarnel::ui::ListFolder(folder, everything)) {
        if (ShowsAs(entry.name, part)) {
            shown.append(entry.name);
        }
    }
    if (shown.size() > 1) {
        return std::nullopt;
    }
    return shown.isEmpty() ? literal : shown.constFirst();
}

} // namespace

std::optional<QByteArray> NamedPath(const QByteArray& folder, const QString& text) {
    QByteArray path = folder;
    QString rest = text;
    if (rest.startsWith(u'/')) {
        path = "/";
        rest.remove(0, 1);
    } else if (rest == u'~' || rest.startsWith(QLatin1String("~/"))) {
        // As Qt's dialog reads "~", in bytes.
        path = qEnvironmentVariableIsSet("HOME") ? qgetenv("HOME") : QByteArray("/");
        rest.remove(0, 2);
    }
    if (rest.isEmpty()) {
        return path;
    }
    for (const QString& part : rest.split(u'/')) {
        const std::optional<QByteArray> name =
            part.isEmpty() ? std::optional<QByteArray>(QByteArray()) : EntryNamed(path, part);
        if (!name) {
            return std::nullopt;
        }
        path = JoinPath(path, *name);
    }
    return path;
}
