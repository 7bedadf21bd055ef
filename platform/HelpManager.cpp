#include "platform/HelpManager.h"
