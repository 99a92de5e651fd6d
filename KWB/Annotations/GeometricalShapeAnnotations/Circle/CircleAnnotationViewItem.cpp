#include "KWB/Annotations/GeometricalShapeAnnotations/Circle/CircleAnnotationViewItem.h"
