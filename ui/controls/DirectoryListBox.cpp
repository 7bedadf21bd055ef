#include "ui/controls/DirectoryListBox.h"

#include "ui/controls/FileListBox.h"

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent) {}

void TDirectoryListBox::Loaded() { fileList_ = window()->findChild<TFileListBox*>(fileListName_); }
