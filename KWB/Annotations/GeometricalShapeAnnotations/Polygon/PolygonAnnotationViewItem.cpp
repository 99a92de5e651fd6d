#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/PolygonAnnotationViewItem.h"
