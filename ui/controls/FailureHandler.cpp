#include "ui/controls/FailureHandler.h"
