#include "KWB/Annotations/CreateLineAnnotationTool.h"
