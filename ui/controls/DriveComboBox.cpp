/*
 * Looks up, by object name within its window, the folder list that the drive box is linked to.
 */
#include "ui/controls/DriveComboBox.h"

#include "ui/controls/DirectoryListBox.h"

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {}

void TDriveComboBox::Loaded() {
    dirList_ = window()->findChild<TDirectoryListBox*>(dirListName_);
}
