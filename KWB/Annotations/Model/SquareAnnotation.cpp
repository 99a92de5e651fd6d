#include "KWB/Annotations/Model/SquareAnnotation.h"
