#include "KWB/Annotations/StrikeOut/StrikeOutAnnotationViewItem.h"
