#include "KWB/Annotations/CreatePolyLineAnnotationTool.h"
