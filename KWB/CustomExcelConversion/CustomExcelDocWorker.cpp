#include "KWB/CustomExcelConversion/CustomExcelDocWorker.h"
