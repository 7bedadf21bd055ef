#include "ui/controls/SpeedButton.h"
