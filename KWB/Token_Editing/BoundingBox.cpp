#include "KWB/Token_Editing/BoundingBox.h"
