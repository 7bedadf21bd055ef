#include "platform/ProgramInfo.h"
