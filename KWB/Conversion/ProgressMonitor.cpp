#include "KWB/Conversion/ProgressMonitor.h"
