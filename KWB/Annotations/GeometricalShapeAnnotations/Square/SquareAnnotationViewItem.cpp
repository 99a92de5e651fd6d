#include "KWB/Annotations/GeometricalShapeAnnotations/Square/SquareAnnotationViewItem.h"
