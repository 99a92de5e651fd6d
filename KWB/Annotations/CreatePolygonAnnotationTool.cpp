#include "KWB/Annotations/CreatePolygonAnnotationTool.h"
