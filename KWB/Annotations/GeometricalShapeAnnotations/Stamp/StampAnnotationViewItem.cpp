#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationViewItem.h"
