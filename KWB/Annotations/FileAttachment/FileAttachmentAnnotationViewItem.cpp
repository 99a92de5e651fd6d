#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotationViewItem.h"
