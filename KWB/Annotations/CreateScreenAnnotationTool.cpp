#include "KWB/Annotations/CreateScreenAnnotationTool.h"
