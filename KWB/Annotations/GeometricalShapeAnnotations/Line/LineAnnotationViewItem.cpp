#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotationViewItem.h"
