#include "ui/controls/FileListBox.h"

TFileListBox::TFileListBox(QWidget* parent) : QListWidget(parent) {}
