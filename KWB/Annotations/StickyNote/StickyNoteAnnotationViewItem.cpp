#include "KWB/Annotations/StickyNote/StickyNoteAnnotationViewItem.h"
