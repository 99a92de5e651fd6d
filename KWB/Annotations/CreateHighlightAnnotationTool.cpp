#include "KWB/Annotations/CreateHighlightAnnotationTool.h"
