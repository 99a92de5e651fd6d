#include "KWB/Annotations/CreateFreeTextWithCalloutsAnnotationTool.h"
