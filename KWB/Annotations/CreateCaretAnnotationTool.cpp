#include "KWB/Annotations/CreateCaretAnnotationTool.h"
