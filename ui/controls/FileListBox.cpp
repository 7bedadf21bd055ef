#include "ui/controls/FileListBox.h"
