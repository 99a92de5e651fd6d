#include "KWB/Annotations/Link/LinkAnnotationViewItem.h"
