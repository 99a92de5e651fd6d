#include "KWB/Annotations/Highlight/HighlightAnnotationViewItem.h"
