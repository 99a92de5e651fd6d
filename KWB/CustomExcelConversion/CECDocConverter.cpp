#include "KWB/CustomExcelConversion/CECDocConverter.h"
