#include "ui/controls/DriveComboBox.h"
