#include "kwb/PreviewPanel/PreviewPanelSupport.h"
