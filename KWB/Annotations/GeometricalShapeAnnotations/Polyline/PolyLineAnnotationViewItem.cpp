#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotationViewItem.h"
