#include "KWB/Annotations/CreateLinkAnnotationTool.h"
