#include "ui/controls/MenuPresentation.h"
