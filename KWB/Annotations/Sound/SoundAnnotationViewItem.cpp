#include "KWB/Annotations/Sound/SoundAnnotationViewItem.h"
