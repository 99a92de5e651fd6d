#include "KWB/Annotations/Caret/CaretAnnotationViewItem.h"
