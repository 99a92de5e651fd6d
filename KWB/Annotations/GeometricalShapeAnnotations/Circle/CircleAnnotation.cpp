#include "KWB/Annotations/GeometricalShapeAnnotations/Circle/CircleAnnotation.h"
