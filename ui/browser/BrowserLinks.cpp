// SPDX-License-Identifier: MIT
#include "ui/browser/BrowserLinks.h"

#include "ui/browser/DirectoryListBox.h"
#include "ui/browser/DriveComboBox.h"
#include "ui/browser/FileListBox.h"
#include "ui/browser/FilterComboBox.h"

namespace quarnel::ui {

void LinkBrowser(TDriveComboBox* drives, TDirectoryListBox* folders, TFileListBox* files,
                 TFilterComboBox* filter) {
    QObject::connect(drives, &TDriveComboBox::volumeChosen, folders,
                     &TDirectoryListBox::changeVolume);
    QObject::connect(folders, &TDirectoryListBox::folderChanged, drives,
                     &TDriveComboBox::followFolder);
    QObject::connect(folders, &TDirectoryListBox::folderChanged, files,
                     &TFileListBox::setDirectory);
    QObject::connect(filter, &TFilterComboBox::maskChosen, files, &TFileListBox::setMask);
}

} // namespace quarnel::ui
