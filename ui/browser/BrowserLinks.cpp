// SPDX-License-Identifier: MIT
#include "ui/controls/browser/BrowserLinks.h"

#include "ui/controls/browser/DirectoryListBox.h"
#include "ui/controls/browser/DriveComboBox.h"
#include "ui/controls/browser/FileListBox.h"
#include "ui/controls/browser/FilterComboBox.h"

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
