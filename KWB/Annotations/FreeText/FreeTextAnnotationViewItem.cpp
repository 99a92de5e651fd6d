#include "KWB/Annotations/FreeText/FreeTextAnnotationViewItem.h"
