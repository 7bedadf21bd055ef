// SPDX-License-Identifier: MIT
#include "ui/dialogs/PictureDialogs.h"

#include "ui/files/FileNames.h"

namespace quarnel::ui {

namespace {

// The folder that holds the path, or the nearest one above it that exists.
QByteArray NearestExistingFolder(const QByteArray& path) {
    QByteArray folder = path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1));
    while (!IsFolder(folder) && folder != "/") {
        folder.truncate(std::max<qsizetype>(folder.lastIndexOf('/'), 1));
    }
    return folder;
}

} // namespace

bool TOpenPictureDialog::Execute(QWidget* owner) {
    TPictureFileDialog dialog(owner, mode_, Filter);
    if (FileName.isEmpty()) {
        // The process's current folder, which the folder list follows.
        dialog.setFolder(CurrentFolder());
    } else {
        // Proposed from the nearest folder that exists, so that confirming the proposal as it
        // stands names the same file even when its own folder is missing.
        const QByteArray path =
            FileName.startsWith('/') ? FileName : JoinPath(CurrentFolder(), FileName);
        const QByteArray folder = NearestExistingFolder(path);
        dialog.propose(folder, path.mid(folder.endsWith('/') ? folder.size() : folder.size() + 1));
    }
    dialog.setFilterIndex(FilterIndex);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    FileName = dialog.chosen();
    FilterIndex = dialog.filterIndex();
    return true;
}

} // namespace quarnel::ui
