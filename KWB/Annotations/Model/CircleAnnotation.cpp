#include "KWB/Annotations/Model/CircleAnnotation.h"
