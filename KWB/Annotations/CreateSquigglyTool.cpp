#include "KWB/Annotations/CreateSquigglyTool.h"
