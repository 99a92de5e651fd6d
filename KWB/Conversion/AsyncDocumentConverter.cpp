#include "KWB/Conversion/AsyncDocumentConverter.h"
