#include "KWB/Annotations/CreateInkAnnotationTool.h"
