#include "KWB/Annotations/CreateUnderLineAnnotationTool.h"
