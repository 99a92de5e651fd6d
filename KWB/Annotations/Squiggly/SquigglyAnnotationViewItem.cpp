#include "KWB/Annotations/Squiggly/SquigglyAnnotationViewItem.h"
