#include "KWB/Annotations/CreateStampAnnotationTool.h"
