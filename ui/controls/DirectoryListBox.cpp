#include "ui/controls/DirectoryListBox.h"
