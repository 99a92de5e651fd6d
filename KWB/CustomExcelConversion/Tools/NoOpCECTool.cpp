#include "KWB/CustomExcelConversion/Tools/NoOpCECTool.h"
