#include "KWB/Conversion/DocumentConverter.h"
