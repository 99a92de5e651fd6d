#include "KWB/Annotations/CreateEllipseAnnotationTool.h"
