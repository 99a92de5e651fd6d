#pragma once
// The header and footer creation tools share one source.
#include "KWB/CustomExcelConversion/Tools/CECBandCreationTool.h"
