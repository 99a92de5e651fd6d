#include "KWB/Annotations/CreateStrikeOutAnnotationTool.h"
