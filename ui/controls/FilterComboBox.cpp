#include "ui/controls/FilterComboBox.h"
