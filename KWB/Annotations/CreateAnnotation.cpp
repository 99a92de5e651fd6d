#include "KWB/Annotations/CreateAnnotation.h"
