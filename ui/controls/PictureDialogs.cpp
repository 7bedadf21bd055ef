#include "ui/controls/PictureDialogs.h"
