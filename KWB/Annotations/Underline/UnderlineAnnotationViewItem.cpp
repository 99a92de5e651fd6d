#include "KWB/Annotations/Underline/UnderlineAnnotationViewItem.h"
