// SPDX-License-Identifier: MIT
// The places a file dialog offers at its left: the home folder, the desktop, the pictures, the
// root of the file system, the mounted volumes and the desktop's bookmarks, each once and only
// where it is a folder.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace quarnel::ui {

struct Place {
    QString label;
    QByteArray path;
};

struct PlaceSources {
    QByteArray home;
    QByteArray desktop;
    QByteArray pictures;
    std::vector<QByteArray> volumes; // mount points
    QByteArray bookmarks;            // the contents of gtk-3.0/bookmarks
};

// What the system says: the user's folders, the mounted volumes, the bookmarks file.
PlaceSources SystemPlaces();
std::vector<Place> Places(const PlaceSources& sources);

} // namespace quarnel::ui
