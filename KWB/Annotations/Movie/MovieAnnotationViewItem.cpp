#include "KWB/Annotations/Movie/MovieAnnotationViewItem.h"
