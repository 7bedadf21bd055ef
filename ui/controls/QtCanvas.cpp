#include "ui/controls/QtCanvas.h"
