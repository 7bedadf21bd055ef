/*
 * Looks up, by object name within its window, the file list that the filter box is linked to.
 */
#include "ui/controls/FilterComboBox.h"

#include "ui/controls/FileListBox.h"

TFilterComboBox::TFilterComboBox(QWidget* parent) : QComboBox(parent) {}

void TFilterComboBox::Loaded() { fileList_ = window()->findChild<TFileListBox*>(fileListName_); }
