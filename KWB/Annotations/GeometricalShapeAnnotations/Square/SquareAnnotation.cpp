#include "KWB/Annotations/GeometricalShapeAnnotations/Square/SquareAnnotation.h"
