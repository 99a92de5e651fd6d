#include "KWB/Annotations/ActionExecuter.h"
