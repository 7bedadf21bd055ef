#include "ui/controls/ImageControl.h"
