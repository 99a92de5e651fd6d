#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotationViewItem.h"
