#include "KWB/Token_Editing/TokenEditAbstractTool.h"
