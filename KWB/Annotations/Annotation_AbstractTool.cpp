#include "KWB/Annotations/Annotation_AbstractTool.h"
