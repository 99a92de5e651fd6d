#include "KWB/Annotations/NoOperationAnnotationTool.h"
