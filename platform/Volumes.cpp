#include "platform/Volumes.h"
