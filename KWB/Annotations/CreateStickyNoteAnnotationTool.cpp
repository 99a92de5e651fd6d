#include "KWB/Annotations/CreateStickyNoteAnnotationTool.h"
