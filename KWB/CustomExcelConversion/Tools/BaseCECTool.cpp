#include "KWB/CustomExcelConversion/Tools/BaseCECTool.h"
