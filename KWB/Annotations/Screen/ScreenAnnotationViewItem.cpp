#include "KWB/Annotations/Screen/ScreenAnnotationViewItem.h"
