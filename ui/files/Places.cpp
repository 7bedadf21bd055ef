// SPDX-License-Identifier: MIT
#include "ui/files/Places.h"

#include "platform/Volumes.h"
#include "ui/files/FileNames.h"

#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace quarnel::ui {

namespace {

QByteArray LocalFolder(QStandardPaths::StandardLocation location) {
    return QFile::encodeName(QStandardPaths::writableLocation(location));
}

QString LastPart(const QByteArray& path) {
    return path == "/" ? QString(QLatin1Char('/'))
                       : DisplayText(path.mid(path.lastIndexOf('/') + 1));
}

} // namespace

PlaceSources SystemPlaces() {
    PlaceSources sources;
    sources.home =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    sources.desktop = LocalFolder(QStandardPaths::DesktopLocation);
    sources.pictures = LocalFolder(QStandardPaths::PicturesLocation);
    for (const platform::Volume& volume : platform::MountedVolumes()) {
        sources.volumes.push_back(QByteArray::fromStdString(volume.mountPoint));
    }
    QFile bookmarks(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    QStringLiteral("/gtk-3.0/bookmarks"));
    if (bookmarks.open(QIODevice::ReadOnly)) {
        sources.bookmarks = bookmarks.readAll();
    }
    return sources;
}

std::vector<Place> Places(const PlaceSources& sources) {
    std::vector<Place> places;
    const auto add = [&places](const QString& label, const QByteArray& path) {
        const bool known = std::any_of(places.begin(), places.end(),
                                       [&](const Place& place) { return place.path == path; });
        if (!path.isEmpty() && !known && IsFolder(path)) {
            places.push_back({label, path});
        }
    };
    add(QStringLiteral("Home"), sources.home);
    add(QStringLiteral("Desktop"), sources.desktop);
    add(QStringLiteral("Pictures"), sources.pictures);
    add(QStringLiteral("File System"), "/");
    for (const QByteArray& volume : sources.volumes) {
        add(LastPart(volume), volume);
    }
    // "file:///path%20escaped Optional label", one a line.
    for (const QByteArray& line : sources.bookmarks.split('\n')) {
        const qsizetype blank = line.indexOf(' ');
        const QUrl url(QString::fromUtf8(line.left(blank < 0 ? line.size() : blank)));
        if (!url.isLocalFile()) {
            continue;
        }
        const QByteArray path = LocalFileOf(url);
        add(blank < 0 ? LastPart(path) : QString::fromUtf8(line.mid(blank + 1)).trimmed(), path);
    }
    return places;
}

} // namespace quarnel::ui
