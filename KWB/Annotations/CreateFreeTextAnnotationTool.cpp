#include "KWB/Annotations/CreateFreeTextAnnotationTool.h"
