#include "KWB/PreviewPanel/BookmarkItemModel.h"
