#include "KWB/Annotations/CreateSquareAnnotationTool.h"
