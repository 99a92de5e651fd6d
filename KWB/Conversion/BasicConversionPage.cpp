#include "KWB/Conversion/BasicConversionPage.h"
