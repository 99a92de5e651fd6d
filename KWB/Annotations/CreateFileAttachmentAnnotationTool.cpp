#include "KWB/Annotations/CreateFileAttachmentAnnotationTool.h"
